#include "app/config.h"

#include <cstring>
#include <string>
#include <vector>

#include "app/core/log.h"
#include "build_settings.h"
#include "files/file_io.h"
#include "files/paths.h"
#include "files/property_file.h"
#include "files/saved_file_check.h"
#include "sound/audio_output.h"
#include "sound/sound_manager.h"

namespace {

int configKeyLength() { return static_cast<int>(std::strlen(BuildSettings::kConfigKey)); }

const std::vector<std::string>& windowKeys() {
    static const std::vector<std::string> keys = {"m_window_width", "m_window_height", "x", "y"};
    return keys;
}

// Written on every save; the window keys are left out while minimized.
const std::vector<std::string>& alwaysWrittenKeys() {
    static const std::vector<std::string> keys = {"m_sound",  "m_hints",        "m_sound_invert",
                                                  "m_is_full_screen_loaded", "m_music_volume",
                                                  "m_show_dragons", "m_level"};
    return keys;
}

bool isSettingsKey(const std::string& key) {
    for (const auto* keys : {&windowKeys(), &alwaysWrittenKeys()}) {
        for (const std::string& known : *keys) {
            if (key == known) return true;
        }
    }
    return false;
}

void logDamage(const CPropertyFile& file) {
    SavedFileCheck::Expected expected;
    expected.isKnownKey = &isSettingsKey;
    expected.requiredKeys = alwaysWrittenKeys();
    // Every setting is written as a decimal integer.
    expected.isValidValue = [](const std::string&, const std::string& value) {
        return SavedFileCheck::isInteger(value);
    };
    const std::string damage = SavedFileCheck::findDamage(file, expected);
    if (!damage.empty()) {
        logMessage("%s: damaged (%s); settings that read well are kept, defaults used for the rest",
                   CConfig::kFileName, damage.c_str());
    }
}

}  // namespace

CConfig::CConfig(CAudioOutput& output, CMusicPlayer::FileReader musicReader)
    : m_music_player(std::make_unique<CMusicPlayer>(output, std::move(musicReader))) {}

bool CConfig::load(CSoundManager* soundManager, int logicalWidth, int logicalHeight) {
    m_window_width = logicalWidth;
    m_window_height = logicalHeight;

    CPropertyFile file;
    std::string why;
    if (!file.load(Paths::writtenPath(Paths::Written::Settings, kFileName), true, BuildSettings::kConfigKey, configKeyLength(), &why)) {
        // First start, or a file that cannot be opened: every default stays.
        if (why != FileIo::kMissing) logMessage("%s: cannot be read (%s); default settings used", kFileName, why.c_str());
        return false;
    }
    m_first_start = false;
    logDamage(file);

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
    std::string why;
    if (file.save(Paths::writtenPath(Paths::Written::Settings, kFileName), BuildSettings::kConfigKey, configKeyLength(), &why)) return true;
    logMessage("%s: could not be saved (%s); the previous file is kept", kFileName, why.c_str());
    return false;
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
