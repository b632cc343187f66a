/*
 * Loads the shared pictures, font and sprites from the main pack and hands out plain pointers to
 * them. Constructing the object only registers it in g_interfaceResources; load() must run before
 * the textures and sprites can be had. The pointers stay owned by this object, so users must not
 * keep them beyond its life.
 */
#include "ui/interface_resources.h"

#include "files/resource_pack.h"

namespace {
CInterfaceResources* g_interfaceResources = nullptr;
// A key missing from the table names this file, which does not exist.
constexpr const char* kMissingImage = "0";
}  // namespace

CInterfaceResources* interfaceResources() { return g_interfaceResources; }

const std::vector<std::string>& CInterfaceResources::keys() {
    static const std::vector<std::string> kKeys = {
        "m_new_game_btn",       "m_quit_game_btn",      "m_help_btn",          "m_top7_btn",
        "m_options_btn",        "m_back_btn",           "m_cancel_btn",        "m_ok_btn",
        "m_start_btn",          "m_continuesaved_btn",  "m_startnew_btn",      "m_help_next_btn",
        "m_help_prev_btn",      "m_check_box",          "m_music_track_bar",   "m_enter_name_editbox",
        "m_main_window_back",   "m_options_window_back", "m_top_window_back",  "m_help_window_back",
        "m_continue_dlg_back",  "m_enter_name_dlg_back", "m_cust_lev_wnd",
    };
    return kKeys;
}

CInterfaceResources::CInterfaceResources() { g_interfaceResources = this; }

CInterfaceResources::~CInterfaceResources() {
    // A newer object may have registered itself meanwhile; its registration must survive the end
    // of this one.
    if (g_interfaceResources == this) g_interfaceResources = nullptr;
}

void CInterfaceResources::load(const CFont* builtFont) {
    CResourcePack* pack = &mainPack();
    if (builtFont != nullptr) {
        m_font = *builtFont;
    } else {
        // The texture comes first because build() takes its pointer, along with the bytes of the
        // same picture.
        m_fontTexture = loadTexture(pack, kFontFile, false, false);
        const CFileBlock fontPicture = pack->getFile(kFontFile);
        m_font.build(fontPicture.bytes(), fontPicture.size(), m_fontTexture.get());
    }

    // The table has to be read before the loop, which looks up each key's file name in it.
    m_table.loadFromPack(*pack, kTableFile, true);
    for (const std::string& key : keys())
        m_textures[key] = textureOnFirstUse(pack, m_table.getString(key, kMissingImage), false, true);
    m_lockedTexture = textureOnFirstUse(pack, kLockedFile, false, false);

    m_dragon = loadSprite(pack, kDragonFile);
    m_cursor = loadSprite(pack, kCursorFile);
}

CTexture* CInterfaceResources::texture(const std::string& key) const {
    // A lookup with find() adds no entry for an unknown key.
    const auto found = m_textures.find(key);
    return found != m_textures.end() ? found->second.get() : nullptr;
}
