/*
 * Cuts one texture into a grid of equal cells and draws the cell of the current frame and group.
 * load reads the description, takes ownership of the texture and derives the frame size; draw and
 * drawAdditive both go through drawWith, which asks cell for the coordinates. m_texture is what
 * gets drawn, while m_ownedTexture is set only in the sprite that loaded it, so that sprite must
 * outlive the drawing of its copies.
 */
#include "graphics/sheet_sprite.h"

#include "app/core/log.h"
#include "files/property_file.h"

SheetDescription parseSheetDescription(const unsigned char* bytes, size_t length) {
    CPropertyFile file;
    file.parse(bytes, length, true);
    SheetDescription description;
    description.fileName = file.getString("file_name", "0");
    description.wrap = file.getInt("tex_wrap", 0) != 0;
    description.mipmapped = file.getInt("tex_dynamic", 0) != 0;
    description.groups = file.getInt("groups", 1);
    description.frames = file.getInt("frames", 1);
    return description;
}

CSheetSprite::CSheetSprite(const CSheetSprite& prototype) : CSprite() {
    copyWithPictures(prototype);
}

// The qualified name makes plain that this class's release runs: virtual calls no longer reach a
// derived class during destruction.
CSheetSprite::~CSheetSprite() { CSheetSprite::release(); }

bool CSheetSprite::load(CResourcePack* pack, const unsigned char* bytes, size_t length) {
    release();
    m_pack = pack;
    const SheetDescription description = parseSheetDescription(bytes, length);
    const int groups = description.groups;
    const int frames = description.frames;

    m_texture = nullptr;
    m_ownedTexture.reset();
    // Checked before the divisions below, which a count of zero would break, and before a texture
    // is loaded for nothing.
    if (groups <= 0 || frames <= 0) {
        logMessage("Sprite \"%s\" has %d groups of %d frames; nothing to draw", m_name.c_str(), groups, frames);
        becomeEmpty();
        return false;
    }
    m_ownedTexture = loadTexture(pack, description.fileName, description.wrap, description.mipmapped);
    m_texture = m_ownedTexture.get();
    m_groups = groups;
    m_frames = frames;
    // Whole-number division: a sheet 130 pixels wide with 4 frames gives a frame width of 32.
    m_frameWidth = static_cast<float>(m_texture->width() / frames);
    m_frameHeight = static_cast<float>(m_texture->height() / groups);
    m_frame = 0;
    m_group = 0;
    m_ownsPictures = true;
    return true;
}

void CSheetSprite::release() {
    if (!m_ownedTexture) return;
    // A picture borrowed through copyWithPictures is not this sprite's own, so the pointer to it
    // is kept.
    if (m_texture == m_ownedTexture.get()) m_texture = nullptr;
    m_ownedTexture.reset();
}

CSprite::TexRect CSheetSprite::cell(int frame, int group) const {
    const float frames = static_cast<float>(m_frames);
    const float groups = static_cast<float>(m_groups);
    // With 4 frames and 2 groups, frame 1 of group 0 spans s 0.25 to 0.5 and t 0 to 0.5. The
    // counts must not be zero, which drawWith checks first.
    return {frame / frames, (frame + 1) / frames, group / groups, (group + 1) / groups};
}

void CSheetSprite::drawWith(Blending blending) {
    if (!m_visible || !m_texture || m_frames <= 0 || m_groups <= 0) return;
    m_texture->bind();
    drawQuad(cell(m_frame, m_group), blending);
}

void CSheetSprite::draw() { drawWith(m_blend ? Blending::Alpha : Blending::Off); }

void CSheetSprite::drawAdditive() { drawWith(Blending::Additive); }

void CSheetSprite::copyWithPictures(const CSprite& other) {
    copyFrom(other);
    const auto* sheet = dynamic_cast<const CSheetSprite*>(&other);
    // A sprite of another kind leaves the texture null, and drawWith then returns early.
    m_texture = sheet ? sheet->m_texture : nullptr;
}

std::unique_ptr<CSheetSprite> loadSprite(CResourcePack* pack, const std::string& fileName) {
    auto sprite = std::make_unique<CSheetSprite>(pack, fileName);
    sprite->loadFile();
    return sprite;
}
