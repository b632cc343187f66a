// Plays one tracker module (".xm") into 16-bit stereo 44100 Hz frames. A
// module plays through its order list once; after that the player reports
// that it is no longer playing. A thin wrapper of the module library.
#pragma once

#include <cstddef>
#include <cstdint>

class CModulePlayer {
public:
    static constexpr int kMaxVolume = 64;

    CModulePlayer();
    ~CModulePlayer();
    CModulePlayer(const CModulePlayer&) = delete;
    CModulePlayer& operator=(const CModulePlayer&) = delete;

    // Loads a module from memory (the player keeps its own copy); any module
    // loaded before is freed first. False when the bytes are not a module.
    bool load(const unsigned char* bytes, size_t length);
    void release();
    bool hasModule() const { return m_loaded; }

    // Starts the loaded module from its beginning.
    bool play();
    void stop();
    // The module was started and has not reached the end of its song.
    bool isPlaying() const { return m_started && !m_finished; }

    // Global volume 0..64.
    void setVolume(int volume);
    int volume() const { return m_volume; }

    // Renders the next frameCount interleaved stereo frames into out. After
    // the end of the song the rest is silence. Returns the frames of music.
    size_t render(int16_t* out, size_t frameCount);

private:
    void applyVolume();

    void* m_context;  // the library's context; opaque so its header stays here
    bool m_loaded = false;
    bool m_started = false;
    bool m_finished = false;
    int m_volume = kMaxVolume;
};
