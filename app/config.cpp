#include "app/config.h"

#include <cstring>

#include "build_settings.h"
#include "files/property_file.h"
#include "sound/audio_output.h"
#include "sound/sound_manager.h"

namespace {

int configKeyLength() { return static_cast<int>(std::strlen(BuildSettings::kConfigKey)); }

}  // namespace

CConfig::CConfig(CAudioOutput& output, CMusicPlayer::FileReader musicReader)
    : m_music_player(std::make_unique<CMusicPlayer>(output, std::move(musicReader))) {}

bool CConfig::load(CSoundManager* soundManager, int logicalWidth, int logicalHeight) {
    m_window_width = logicalWidth;
    m_window_height = logicalHeight;

    CPropertyFile file;
    if (!file.load(kFileName, true, BuildSettings::kConfigKey, configKeyLength()))
        return false;  // first start: every default stays
    m_first_start = false;

    // A missing window key reads as 0, which the size rule below turns into
    // the logical size; only the two sizes are checked at all.
    m_window_width = file.getInt("m_window_width", 0);
    m_window_height = file.getInt("m_window_height", 0);
    m_window_left = file.getInt("x", 0);
    m_window_top = file.getInt("y", 0);
    if (m_window_width < kMinWindowSize) m_window_width = logicalWidth;
    if (m_window_height < kMinWindowSize) m_window_height = logicalHeight;

    // Sound and hints are on only for exactly 1, the other flags for anything
    // but 0; a missing "m_hints" or "m_sound_invert" counts as set.
    m_sound = file.getInt("m_sound", 1) == 1;
    m_hints = file.getInt("m_hints", 1) == 1;
    m_show_dragons = file.getInt("m_show_dragons", 1) != 0;
    const bool soundInvert = file.getInt("m_sound_invert", 1) != 0;
    if (soundManager) soundManager->setInverted(soundInvert);
    m_is_full_screen_loaded = file.getInt("m_is_full_screen_loaded", 1) != 0;
    m_music_volume = file.getInt("m_music_volume", 40);
    m_level = file.getInt("m_level", 3);
    return true;
}

bool CConfig::save(const WindowState& window, const CSoundManager* soundManager) const {
    CPropertyFile file;
    // A minimized window has no size worth keeping; the next start uses the
    // defaults for all four window keys.
    if (!window.minimizedByProgram && !window.iconic) {
        file.setInt("m_window_width", m_window_width);
        file.setInt("m_window_height", m_window_height);
        file.setInt("x", window.outerLeft);
        file.setInt("y", window.outerTop);
    }
    file.setInt("m_sound", m_sound ? 1 : 0);
    file.setInt("m_hints", m_hints ? 1 : 0);
    file.setInt("m_sound_invert", soundManager && soundManager->isInverted() ? 1 : 0);
    file.setInt("m_is_full_screen_loaded", window.fullScreen ? 1 : 0);
    file.setInt("m_music_volume", m_music_volume);
    file.setInt("m_show_dragons", m_show_dragons ? 1 : 0);
    file.setInt("m_level", m_level);
    // The old file is replaced only once the new one is complete, so a failed
    // write keeps the previous settings instead of losing them.
    return file.save(kFileName, BuildSettings::kConfigKey, configKeyLength());
}

void CConfig::apply(CSoundManager* soundManager) {
    m_music_player->openOutput();
    if (soundManager) soundManager->setEnabled(m_sound);
    // The playlist is empty now; the screens start their own when activated.
    m_music_player->setVolume(m_music_volume);
    m_music_player->stop();
}

CConfig& config() {
    static CConfig instance(audioOutput());
    return instance;
}
