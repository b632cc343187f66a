// Background music: a playlist of tracker modules played one after another
// at a volume of 0..64 (0 switches music off). Screens set their playlists
// and start them; poll, called every frame, keeps the output filled and moves
// to the next track when one ends.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "sound/module/module_player.h"

class CAudioOutput;

class CMusicPlayer {
public:
    // Reads a module file by name; false when it is missing.
    using FileReader = std::function<bool(const std::string& name, std::vector<unsigned char>& bytes)>;

    static constexpr int kMaxVolume = CModulePlayer::kMaxVolume;
    // The output is refilled in blocks of 20 ms (a multiple of 4 frames) and
    // kept this far ahead of the device, enough to ride out a stalled frame.
    static constexpr int kBlockFrames = (44100 * 20 / 1000 + 3) / 4 * 4;
    static constexpr int kAheadMs = 250;

    // The game reads modules through the "main" resource pack.
    static bool readFromMainPack(const std::string& name, std::vector<unsigned char>& bytes);

    CMusicPlayer(CAudioOutput& output, FileReader reader);
    virtual ~CMusicPlayer();
    CMusicPlayer(const CMusicPlayer&) = delete;
    CMusicPlayer& operator=(const CMusicPlayer&) = delete;

    void openOutput();
    bool isOutputOpen() const { return m_outputOpen; }

    // Replaces the playlist; starts and stops nothing.
    void setPlaylist(const std::vector<std::string>& names);
    const std::vector<std::string>& playlist() const { return m_playlist; }

    // n < 0: the next track (wrapping to the first); n >= 0: the first track.
    void playTrack(int n);
    void stop();
    bool isPlaying() const;
    void poll();
    void setVolume(int volume);

    // The music keeps pace with the window: while it is in front a stopped
    // player starts the next track, otherwise the music stops.
    void followFocus(bool windowInFront);

    int volume() const { return m_volume; }
    bool isEnabled() const { return m_enabled; }
    int currentTrack() const { return m_current; }
    bool playingFlag() const { return m_playing != 0; }
    // Every playlist entry failed to load in a row; nothing is tried again
    // until the playlist or the volume changes.
    bool hasGivenUp() const { return m_gaveUp; }

private:
    void refill();
    void stopModule();
    void noteLoadResult(bool loaded, const std::string& name);

    int m_playing = 0;
    std::vector<std::string> m_playlist;
    CModulePlayer m_module;
    int m_current = -1;
    int m_volume = 100;
    bool m_outputOpen = false;
    bool m_enabled = true;

    CAudioOutput& m_output;
    FileReader m_reader;
    size_t m_failedInARow = 0;
    bool m_gaveUp = false;
};
