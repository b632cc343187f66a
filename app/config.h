// The player's settings: loaded from "data/dx.cfg" at start-up, read and
// changed directly by the screens while the game runs, and written back once
// at exit. Also owns the music player, whose volume is one of the settings.
#pragma once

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

    int m_window_width = 800;
    int m_window_height = 600;
    int m_window_left = 0;
    int m_window_top = 0;
    bool m_is_full_screen_loaded = true;
    std::unique_ptr<CMusicPlayer> m_music_player;
    int m_back_key = 27;     // Escape
    int m_confirm_key = 13;  // Enter
    bool m_sound = true;
    bool m_hints = false;
    bool m_first_start = true;
    bool m_show_dragons = true;
    int m_music_volume = 40;
    int m_level = 3;
};

// The program's configuration, on the program's audio output.
CConfig& config();
