/*
 * Keeps the program's settings in one table that drives the starting values, the damage check, the
 * reading and the writing, so a plain new setting needs little more than a member and a row. The
 * constructor fills the members from the table, load replaces them with what the file holds, apply
 * hands the sound values on, and save writes the members back together with the window's current
 * state. Sound inversion has no member here: load and save go straight to the sound manager for
 * it. Reading and writing must use the same file key.
 */
#include "app/config.h"

#include <climits>
#include <cstring>
#include <stdexcept>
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

// Whole-string, case-sensitive match against the table; the damage check uses it to tell known
// keys from foreign ones.
bool isSettingsKey(const std::string& key) {
    for (const CConfig::Setting& setting : CConfig::settings()) {
        if (key == setting.key) return true;
    }
    return false;
}

// Written on every save; the window keys are left out while minimized.
std::vector<std::string> alwaysWrittenKeys() {
    std::vector<std::string> keys;
    for (const CConfig::Setting& setting : CConfig::settings()) {
        // A file saved while minimized lacks the window keys, so requiring them would report a
        // good file as damaged.
        if (!setting.windowKey) keys.emplace_back(setting.key);
    }
    return keys;
}

// Only reports: the file and the settings stay as they are, and load goes on to read the values
// whatever is found.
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

// The two numbers after the member pointers are the value before a file is read and the value for
// a key the file lacks: m_hints starts as 0 but becomes 1 when a file without it is loaded. A row
// fills at most one of the two member pointers, the first for numbers and the second for flags.
// The array size must be changed along with the rows.
const std::array<CConfig::Setting, 11>& CConfig::settings() {
    using Type = Setting::Type;
    using Place = Setting::Place;
    using From = Setting::SavedFrom;
    constexpr int kLow = INT_MIN;
    constexpr int kHigh = INT_MAX;
    // A file without a window key opens the logical size (0 is below the
    // smallest size); a file without "m_hints" or "m_sound_invert" sets them,
    // although neither is set before a file is read.
    static const std::array<Setting, 11> table = {{
        {"m_window_width", Type::Number, Place::Member, &CConfig::m_window_width, nullptr, 800, 0, kLow, kHigh, true,
         From::Kept},
        {"m_window_height", Type::Number, Place::Member, &CConfig::m_window_height, nullptr, 600, 0, kLow, kHigh, true,
         From::Kept},
        {"x", Type::Number, Place::Member, &CConfig::m_window_left, nullptr, 0, 0, kLow, kHigh, true, From::WindowLeft},
        {"y", Type::Number, Place::Member, &CConfig::m_window_top, nullptr, 0, 0, kLow, kHigh, true, From::WindowTop},
        {"m_sound", Type::FlagOnlyOne, Place::Member, nullptr, &CConfig::m_sound, 1, 1, 0, 1, false, From::Kept},
        {"m_hints", Type::FlagOnlyOne, Place::Member, nullptr, &CConfig::m_hints, 0, 1, 0, 1, false, From::Kept},
        {"m_sound_invert", Type::Flag, Place::SoundInvert, nullptr, nullptr, 0, 1, 0, 1, false, From::Kept},
        {"m_is_full_screen_loaded", Type::Flag, Place::Member, nullptr, &CConfig::m_is_full_screen_loaded, 1, 1, 0, 1,
         false, From::WindowFullScreen},
        {"m_music_volume", Type::Number, Place::Member, &CConfig::m_music_volume, nullptr, 40, 40, 0,
         CMusicPlayer::kMaxVolume, false, From::Kept},
        {"m_show_dragons", Type::Flag, Place::Member, nullptr, &CConfig::m_show_dragons, 1, 1, 0, 1, false,
         From::Kept},
        {"m_level", Type::Number, Place::Member, &CConfig::m_level, nullptr, 3, 3, kLow, kHigh, false, From::Kept},
    }};
    return table;
}

// Throws std::out_of_range for a key not in the table. The reference stays valid, as the table is
// static.
const CConfig::Setting& CConfig::setting(const char* key) {
    for (const Setting& entry : settings()) {
        if (std::strcmp(entry.key, key) == 0) return entry;
    }
    throw std::out_of_range(std::string("not a settings key: ") + key);
}

CConfig::CConfig(CAudioOutput& output, CMusicPlayer::FileReader musicReader)
    : m_music_player(std::make_unique<CMusicPlayer>(output, std::move(musicReader))) {
    for (const Setting& entry : settings()) {
        // Sound inversion lives in the sound manager, so there is no member to fill.
        if (entry.place != Setting::Place::Member) continue;
        if (entry.number) this->*entry.number = entry.initial;
        if (entry.flag) this->*entry.flag = entry.initial != 0;
    }
}

// Returns false when no file could be read; both sizes are then the logical ones and the other
// members are untouched. A damaged file that can still be read gives true.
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

    for (const Setting& entry : settings()) {
        const int value = file.getInt(entry.key, entry.whenMissing);
        // The two flag types differ only for values other than 0 and 1: a 2 turns m_sound off but
        // m_show_dragons on.
        const bool on = entry.type == Setting::Type::FlagOnlyOne ? value == 1 : value != 0;
        if (entry.place == Setting::Place::SoundInvert) {
            if (soundManager) soundManager->setInverted(on);
        } else if (entry.number) {
            this->*entry.number = value;
        } else if (entry.flag) {
            this->*entry.flag = on;
        }
    }
    // Only the two sizes are checked at all.
    if (m_window_width < kMinWindowSize) m_window_width = logicalWidth;
    // Each size is judged alone, so a missing height (read as 0) takes logicalHeight while a good
    // width is kept.
    if (m_window_height < kMinWindowSize) m_window_height = logicalHeight;
    return true;
}

// Position and full screen come from the window as it is now, but width and height from the
// members, so a resize is kept only if it was stored there before saving.
int CConfig::savedValue(const Setting& entry, const WindowState& window, const CSoundManager* soundManager) const {
    switch (entry.savedFrom) {
        case Setting::SavedFrom::WindowLeft:
            return window.outerLeft;
        case Setting::SavedFrom::WindowTop:
            return window.outerTop;
        case Setting::SavedFrom::WindowFullScreen:
            return window.fullScreen ? 1 : 0;
        case Setting::SavedFrom::Kept:
            break;
    }
    // Without a sound manager 0 is written, which the next load reads as not inverted.
    if (entry.place == Setting::Place::SoundInvert) return soundManager && soundManager->isInverted() ? 1 : 0;
    if (entry.number) return this->*entry.number;
    return entry.flag && this->*entry.flag ? 1 : 0;
}

bool CConfig::save(const WindowState& window, const CSoundManager* soundManager) const {
    CPropertyFile file;
    // A minimized window has no size worth keeping; the next start uses the
    // defaults for all four window keys.
    const bool minimized = window.minimizedByProgram || window.iconic;
    // The file object starts empty, so keys outside the table do not survive a save. The
    // full-screen flag is not a window key and is written even while minimized.
    for (const Setting& entry : settings()) {
        if (entry.windowKey && minimized) continue;
        file.setInt(entry.key, savedValue(entry, window, soundManager));
    }
    // The old file is replaced only once the new one is complete, so a failed
    // write keeps the previous settings instead of losing them.
    std::string why;
    if (file.save(Paths::writtenPath(Paths::Written::Settings, kFileName), BuildSettings::kConfigKey, configKeyLength(), &why)) return true;
    logMessage("%s: could not be saved (%s); the previous file is kept", kFileName, why.c_str());
    return false;
}

// Passes on the members as they stand, so load comes first; before it this would apply the
// starting values, such as volume 40. Inversion is absent because load has already set it.
void CConfig::apply(CSoundManager* soundManager) {
    m_music_player->openOutput();
    if (soundManager) soundManager->setEnabled(m_sound);
    // The playlist is empty now; the screens start their own when activated.
    m_music_player->setVolume(m_music_volume);
    m_music_player->stop();
}

// Built on the first call, with the starting values until load is called; every later call returns
// the same object.
CConfig& config() {
    static CConfig instance(audioOutput());
    return instance;
}
