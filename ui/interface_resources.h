// CInterfaceResources: the images every window shares (buttons, check boxes,
// backgrounds, the slider knob, the edit box), the interface font, and the
// dragon and cursor sprites. Image file names come from "mui/resourses.txt",
// so artists exchange images by editing data. One object for the program,
// reached through interfaceResources() while it exists.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "files/property_file.h"
#include "graphics/font.h"
#include "graphics/sheet_sprite.h"
#include "graphics/texture.h"

class CInterfaceResources {
public:
    static constexpr const char* kTableFile = "mui/resourses.txt";
    static constexpr const char* kFontFile = "mui/font.tga";
    static constexpr const char* kLockedFile = "mui/locked.tga";
    static constexpr const char* kDragonFile = "mui/dragon.spr";
    static constexpr const char* kCursorFile = "mui/cursor.spr";

    // Becomes the object interfaceResources() returns.
    CInterfaceResources();
    ~CInterfaceResources();
    CInterfaceResources(const CInterfaceResources&) = delete;
    CInterfaceResources& operator=(const CInterfaceResources&) = delete;

    // Needs a rendering context. Missing files leave textures of the size a
    // failed decode gives (nothing drawn), never a failure. A font given here
    // was already built from kFontFile by an owner that outlives these
    // resources: it is shared instead of reading and uploading the same
    // picture a second time.
    void load(const CFont* builtFont = nullptr);

    // The texture for a key of "mui/resourses.txt" (see keys()); null for a
    // key that is not one of them or before load.
    CTexture* texture(const std::string& key) const;
    CTexture* fontTexture() const { return m_font.texture(); }
    CTexture* lockedTexture() const { return m_lockedTexture.get(); }
    CFont* font() { return &m_font; }
    // Prototypes: windows and the cursor draw copies of them.
    const CSheetSprite* dragonSprite() const { return m_dragon.get(); }
    const CSheetSprite* cursorSprite() const { return m_cursor.get(); }
    const CPropertyFile& table() const { return m_table; }

    // Every image key read from "mui/resourses.txt", in loading order.
    static const std::vector<std::string>& keys();

private:
    CPropertyFile m_table;
    std::unique_ptr<CTexture> m_fontTexture;  // none while the font is shared
    std::map<std::string, std::unique_ptr<CTexture>> m_textures;
    std::unique_ptr<CTexture> m_lockedTexture;
    CFont m_font;
    std::unique_ptr<CSheetSprite> m_dragon;
    std::unique_ptr<CSheetSprite> m_cursor;
};

// The program's interface resources; null while none exist.
CInterfaceResources* interfaceResources();
