// The player's settings: loaded from "data/dx.cfg" at start-up, read and
// changed directly by the screens while the game runs, and written back once
// at exit. Also owns the music player, whose volume is one of the settings.
#pragma once

#include <array>
#include <memory>

#include "sound/music_player.h"

class CAudioOutput;
class CSoundManager;

class CConfig {
public:
    static constexpr const char* kFileName = "data/dx.cfg";
    static constexpr int kMinWindowSize = 100;

    // What saving needs to know about the window at that moment; the window
    // code fills it in, so the settings do not depend on the window code.
    struct WindowState {
        bool minimizedByProgram = false;
        bool iconic = false;
        int outerLeft = 0;
        int outerTop = 0;
        bool fullScreen = false;
    };

    // One key of the settings file. Every value is a decimal integer; the
    // table below is the one place that names the keys, gives their values
    // and bounds, and says where each is kept.
    struct Setting {
        enum class Type {
            Number,
            FlagOnlyOne,  // on only for exactly 1
            Flag,         // on for anything but 0
        };
        // Where the value lives while the game runs and where saving takes it from.
        enum class Place {
            Member,            // the CConfig member below
            SoundInvert,       // the sound effect manager's inversion flag
        };
        // Saving takes some values from the window as it is at that moment.
        enum class SavedFrom { Kept, WindowLeft, WindowTop, WindowFullScreen };

        const char* key;
        Type type;
        Place place;
        int CConfig::*number;  // Number settings kept in a member
        bool CConfig::*flag;   // flag settings kept in a member
        int initial;           // before any file is read (also the first start)
        int whenMissing;       // the value of a key an existing file lacks
        int minimum;           // bounds the options window offers
        int maximum;
        bool windowKey;        // left out of a save while the window is minimized
        SavedFrom savedFrom;
    };
    // In the order the keys are written.
    static const std::array<Setting, 11>& settings();
    // The entry of a key (the key must be in the table).
    static const Setting& setting(const char* key);

    explicit CConfig(CAudioOutput& output,
                     CMusicPlayer::FileReader musicReader = &CMusicPlayer::readFromMainPack);

    // Reads the file; without one every default stays and first start is set.
    // The logical size is the default window size and replaces sizes below 100.
    // The stored sound inversion flag goes to the sound effect manager, which
    // start-up creates first (null: the flag is not kept).
    bool load(CSoundManager* soundManager, int logicalWidth = 800, int logicalHeight = 600);
    // Writes the file (replacing the old one only once the new one is complete).
    // Both go through the property file, which resolves the name through Paths.
    bool save(const WindowState& window, const CSoundManager* soundManager) const;
    // Pushes the sound and music settings into the sound effect manager and
    // the music player: opens the music output, switches effects on or off,
    // sets the music volume, then stops the music until a screen starts it.
    void apply(CSoundManager* soundManager);

    // The settings of the file; their first values come from the table.
    int m_window_width = 0;
    int m_window_height = 0;
    int m_window_left = 0;
    int m_window_top = 0;
    bool m_is_full_screen_loaded = false;
    std::unique_ptr<CMusicPlayer> m_music_player;
    int m_back_key = 27;     // Escape
    int m_confirm_key = 13;  // Enter
    bool m_sound = false;
    bool m_hints = false;
    bool m_first_start = true;
    bool m_show_dragons = false;
    int m_music_volume = 0;
    int m_level = 0;

private:
    int savedValue(const Setting& entry, const WindowState& window, const CSoundManager* soundManager) const;
};

// The program's configuration, on the program's audio output.
CConfig& config();
