// A sprite whose frames sit side by side and whose groups sit one above the
// other in one picture, described by a ".spr" property file.
#pragma once

#include <memory>

#include "graphics/sprite.h"
#include "graphics/texture.h"

class CSheetSprite : public CSprite {
public:
    CSheetSprite(CResourcePack* pack, std::string name) : CSprite(pack, std::move(name)) {}
    // A copy of a prototype: same animation state, shared picture.
    explicit CSheetSprite(const CSheetSprite& prototype);
    ~CSheetSprite() override;

    // A sheet without frames or groups loads as an empty sprite (false).
    bool load(CResourcePack* pack, const unsigned char* bytes, size_t length) override;
    void release() override;
    void draw() override;
    void drawAdditive() override;
    void copyWithPictures(const CSprite& other) override;

    CTexture* texture() const { return m_texture; }
    // Texture coordinates of the cell of (frame, group).
    TexRect cell(int frame, int group) const;

private:
    void drawWith(Blending blending);

    CTexture* m_texture = nullptr;
    std::unique_ptr<CTexture> m_ownedTexture;
};

// What a ".spr" file says: the picture and how it is cut. Missing keys take
// the defaults the game has always used (one group of one frame of "0").
struct SheetDescription {
    std::string fileName;
    bool wrap = false;
    bool mipmapped = false;
    int groups = 1;
    int frames = 1;
};
SheetDescription parseSheetDescription(const unsigned char* bytes, size_t length);

// Constructs the sprite and reads the named ".spr" file through the pack.
std::unique_ptr<CSheetSprite> loadSprite(CResourcePack* pack, const std::string& fileName);
