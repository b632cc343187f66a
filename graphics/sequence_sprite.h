// A sprite whose every frame is a picture file of its own, described by an XML
// file: the root's children are the groups, their children the frames, and
// each frame element's text names its picture.
#pragma once

#include <memory>
#include <vector>

#include "graphics/sprite.h"
#include "graphics/texture.h"

class CSequenceSprite : public CSprite {
public:
    CSequenceSprite(CResourcePack* pack, std::string name) : CSprite(pack, std::move(name)) {}
    explicit CSequenceSprite(const CSequenceSprite& prototype);
    ~CSequenceSprite() override;

    // A description without any group or frame, or one that does not parse,
    // loads as an empty sprite (false).
    bool load(CResourcePack* pack, const unsigned char* bytes, size_t length) override;
    void release() override;
    void draw() override;
    void setGroup(int group) override;
    void copyWithPictures(const CSprite& other) override;

    const std::vector<std::vector<CTexture*>>& pictures() const { return m_pictures; }

private:
    CTexture* currentPicture() const;

    std::vector<std::vector<CTexture*>> m_pictures;
    std::vector<std::unique_ptr<CTexture>> m_ownedPictures;
};

// What an XML sprite description says: the picture names of every frame,
// group by group, and how the pictures are sampled. False, with why in error,
// when the text is empty or does not parse.
struct SequenceDescription {
    bool wrap = false;
    bool mipmapped = false;
    std::vector<std::vector<std::string>> groups;
};
bool parseSequenceDescription(const unsigned char* bytes, size_t length, SequenceDescription& out,
                              std::string& error);

std::unique_ptr<CSequenceSprite> loadSequenceSprite(CResourcePack* pack, const std::string& fileName);
