/*
 * Builds a sprite from an XML description and draws the picture of its current frame.
 * loadSequenceSprite constructs the sprite, the base class fetches the file, and load parses it
 * and fills two containers: m_ownedPictures holds the textures, m_pictures points at them by group
 * and frame. Copies receive only the pointers, so the sprite that loaded the pictures must outlive
 * the drawing of its copies.
 */
#include "graphics/sequence_sprite.h"

#include "app/core/log.h"
#include "files/xml.h"

namespace {

std::string trimmed(const std::string& text) {
    const char* kSpace = " \t\r\n";
    const size_t first = text.find_first_not_of(kSpace);
    // Text of nothing but white space has no first character to cut from; substr would throw on
    // npos.
    if (first == std::string::npos) return std::string();
    return text.substr(first, text.find_last_not_of(kSpace) - first + 1);
}

}  // namespace

bool parseSequenceDescription(const unsigned char* bytes, size_t length, SequenceDescription& out,
                              std::string& error) {
    // Clears what an earlier parse left in out, so a failure hands back the defaults.
    out = SequenceDescription{};
    // An empty buffer would be taken for a path by the XML reader.
    if (length == 0) {
        error = "no description";
        return false;
    }
    Xml::CXmlNode root;
    try {
        root.parse(reinterpret_cast<const char*>(bytes), length);
    } catch (const Xml::CXmlException& exception) {
        error = exception.message();
        return false;
    }
    out.wrap = root.getInt("texWrap", 0) != 0;
    out.mipmapped = root.getInt("texDynamic", 0) != 0;
    for (const auto& groupNode : root.children()) {
        std::vector<std::string> group;
        for (const auto& frameNode : groupNode->children()) group.push_back(trimmed(frameNode->text()));
        // A group without frames is kept as an empty entry, so group numbers still match the order
        // in the file.
        out.groups.push_back(std::move(group));
    }
    return true;
}

CSequenceSprite::CSequenceSprite(const CSequenceSprite& prototype) : CSprite() {
    copyWithPictures(prototype);
}

CSequenceSprite::~CSequenceSprite() { CSequenceSprite::release(); }

bool CSequenceSprite::load(CResourcePack* pack, const unsigned char* bytes, size_t length) {
    release();
    m_pack = pack;
    // release leaves the grid in place, and a copy's borrowed pointers untouched, so it is emptied
    // here before the new groups are added.
    m_pictures.clear();
    becomeEmpty();
    SequenceDescription description;
    std::string error;
    if (!parseSequenceDescription(bytes, length, description, error)) {
        logMessage("Sprite \"%s\": %s", m_name.c_str(), error.c_str());
        return false;
    }
    for (const auto& names : description.groups) {
        std::vector<CTexture*> group;
        for (const std::string& name : names) {
            m_ownedPictures.push_back(textureOnFirstUse(pack, name, description.wrap, description.mipmapped));
            // The vector may move its unique_ptrs as it grows, but the textures themselves stay
            // put, so these raw pointers remain valid.
            group.push_back(m_ownedPictures.back().get());
        }
        m_pictures.push_back(std::move(group));
    }
    // Only the first group has to have a frame, as the size is taken from it; a later group may be
    // empty and then shows nothing.
    if (m_pictures.empty() || m_pictures.front().empty()) {
        logMessage("Sprite \"%s\" has no frame; nothing to draw", m_name.c_str());
        m_pictures.clear();
        return false;
    }
    m_groups = static_cast<int>(m_pictures.size());
    m_frames = static_cast<int>(m_pictures.front().size());
    // The first picture sets the quad size for the whole sprite; a frame of another size is
    // stretched to it.
    m_frameWidth = static_cast<float>(m_pictures.front().front()->width());
    m_frameHeight = static_cast<float>(m_pictures.front().front()->height());
    m_ownsPictures = true;
    return true;
}

void CSequenceSprite::release() {
    if (m_ownedPictures.empty()) return;
    // The slots are nulled rather than removed, so group and frame numbers keep their meaning and
    // draw finds no picture. A sprite that owns nothing has already returned with its borrowed
    // pointers intact.
    for (auto& group : m_pictures)
        for (CTexture*& picture : group) picture = nullptr;
    m_ownedPictures.clear();
}

void CSequenceSprite::setGroup(int group) {
    CSprite::setGroup(group);
    // Groups may differ in length, so the frame count follows the group the base class settled on.
    m_frames = m_group < static_cast<int>(m_pictures.size()) ? static_cast<int>(m_pictures[m_group].size()) : 0;
}

CTexture* CSequenceSprite::currentPicture() const {
    if (m_group < 0 || m_group >= static_cast<int>(m_pictures.size())) return nullptr;
    const auto& group = m_pictures[m_group];
    if (m_frame < 0 || m_frame >= static_cast<int>(group.size())) return nullptr;
    return group[m_frame];
}

void CSequenceSprite::draw() {
    if (!m_visible) return;
    CTexture* picture = currentPicture();
    if (!picture) return;
    picture->bind();
    drawQuad({0.0f, 1.0f, 0.0f, 1.0f}, m_blend ? Blending::Alpha : Blending::Off);
}

void CSequenceSprite::copyWithPictures(const CSprite& other) {
    copyFrom(other);
    const auto* sequence = dynamic_cast<const CSequenceSprite*>(&other);
    // Another kind of sprite has no such grid to share; the copy then has the counts but draws
    // nothing.
    m_pictures = sequence ? sequence->m_pictures : std::vector<std::vector<CTexture*>>();
}

std::unique_ptr<CSequenceSprite> loadSequenceSprite(CResourcePack* pack, const std::string& fileName) {
    auto sprite = std::make_unique<CSequenceSprite>(pack, fileName);
    // The result is dropped: a failed load still returns a sprite, with frames() at 0.
    sprite->loadFile();
    return sprite;
}
