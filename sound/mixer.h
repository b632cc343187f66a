// The game's software mixer: sound effect buffers and one music stream summed
// into 16-bit stereo at 44100 Hz. Pure logic with its own lock, so the audio
// device's thread can pull from it while the program's thread plays sounds,
// and tests can pull from it with no device at all.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <vector>

namespace Mixer {
constexpr int kRateHz = 44100;
constexpr int kChannels = 2;
// Volume levels are hundredths of a decibel: 0 is full volume, -10000 silence.
constexpr int kMinLevelHundredthsDb = -10000;
constexpr int kMaxLevelHundredthsDb = 0;
// Linear gain of a level; -10000 gives exactly 0.
float gainOfLevel(int hundredthsDb);
// Adds two samples, holding the result at the 16-bit limits instead of wrapping.
int16_t saturate(int32_t sum);
}  // namespace Mixer

class CMixer {
public:
    using BufferId = int;

    // Takes interleaved stereo frames; the buffer starts stopped, at full volume.
    BufferId addBuffer(std::vector<int16_t> frames);
    void removeBuffer(BufferId id);
    bool hasBuffer(BufferId id) const;

    // Level in hundredths of a decibel, held to -10000..0.
    void setLevel(BufferId id, int hundredthsDb);
    int level(BufferId id) const;
    // Rewinds to the start and plays, once or looping.
    void play(BufferId id, bool loop);
    void stop(BufferId id);
    bool isPlaying(BufferId id) const;

    // The music stream: interleaved stereo frames queued by the program's
    // thread and consumed as the device plays; an empty queue is silence.
    void queueMusic(const int16_t* frames, size_t frameCount);
    size_t queuedMusicFrames() const;
    void clearMusic();

    // Fills out with frameCount interleaved stereo frames: every playing
    // buffer plus the music, summed with saturation.
    void mix(int16_t* out, size_t frameCount);

private:
    struct Buffer {
        std::vector<int16_t> frames;
        size_t position = 0;  // in samples (frame * channels)
        float gain = 1.0f;
        int level = 0;
        bool playing = false;
        bool loop = false;
    };

    void mixBuffer(Buffer& buffer, std::vector<int32_t>& sum);

    mutable std::mutex m_lock;
    std::map<BufferId, Buffer> m_buffers;
    std::deque<int16_t> m_music;
    BufferId m_nextId = 1;
    std::vector<int32_t> m_sum;
};
