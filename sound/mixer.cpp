/*
 * Sums the playing sample buffers and a queue of music samples into one 16-bit block per mix call.
 * Each public method takes m_lock, which is not recursive, so they must not call one another;
 * mixBuffer runs under the lock that mix holds. Playing and stopping only change a buffer's state,
 * while samples are read and positions move on inside mix. An unknown id is ignored or answered
 * with a default.
 */
#include "sound/mixer.h"

#include <algorithm>
#include <cmath>

namespace Mixer {

float gainOfLevel(int hundredthsDb) {
    const int level = std::clamp(hundredthsDb, kMinLevelHundredthsDb, kMaxLevelHundredthsDb);
    // The formula would leave a gain of 0.00001 here, so the lowest level is cut to exact silence.
    // For comparison, -2000 gives 0.1 and 0 gives 1.
    if (level <= kMinLevelHundredthsDb) return 0.0f;
    // 20 dB per factor of ten in amplitude; the level is in hundredths of a dB.
    return static_cast<float>(std::pow(10.0, level / 2000.0));
}

int16_t saturate(int32_t sum) {
    return static_cast<int16_t>(std::clamp<int32_t>(sum, INT16_MIN, INT16_MAX));
}

}  // namespace Mixer

CMixer::BufferId CMixer::addBuffer(std::vector<int16_t> frames) {
    std::lock_guard<std::mutex> guard(m_lock);
    // Removal does not free an id for reuse, so a stale id cannot reach a newer buffer.
    const BufferId id = m_nextId++;
    Buffer& buffer = m_buffers[id];
    buffer.frames = std::move(frames);
    // Keep whole frames only, so a channel never slides into the other.
    buffer.frames.resize(buffer.frames.size() - buffer.frames.size() % Mixer::kChannels);
    return id;
}

void CMixer::removeBuffer(BufferId id) {
    std::lock_guard<std::mutex> guard(m_lock);
    m_buffers.erase(id);
}

bool CMixer::hasBuffer(BufferId id) const {
    std::lock_guard<std::mutex> guard(m_lock);
    return m_buffers.count(id) != 0;
}

void CMixer::setLevel(BufferId id, int hundredthsDb) {
    std::lock_guard<std::mutex> guard(m_lock);
    auto it = m_buffers.find(id);
    if (it == m_buffers.end()) return;
    it->second.level = std::clamp(hundredthsDb, Mixer::kMinLevelHundredthsDb, Mixer::kMaxLevelHundredthsDb);
    // The gain is stored so that mixBuffer need not compute a power for its samples.
    it->second.gain = Mixer::gainOfLevel(it->second.level);
}

int CMixer::level(BufferId id) const {
    std::lock_guard<std::mutex> guard(m_lock);
    auto it = m_buffers.find(id);
    return it == m_buffers.end() ? Mixer::kMinLevelHundredthsDb : it->second.level;
}

void CMixer::play(BufferId id, bool loop) {
    std::lock_guard<std::mutex> guard(m_lock);
    auto it = m_buffers.find(id);
    if (it == m_buffers.end()) return;
    it->second.position = 0;
    it->second.loop = loop;
    // An empty looping buffer marked as playing would trap mixBuffer: count would stay 0 and i
    // would never advance, with the lock held.
    it->second.playing = !it->second.frames.empty();
}

void CMixer::stop(BufferId id) {
    std::lock_guard<std::mutex> guard(m_lock);
    auto it = m_buffers.find(id);
    if (it != m_buffers.end()) it->second.playing = false;
}

bool CMixer::isPlaying(BufferId id) const {
    std::lock_guard<std::mutex> guard(m_lock);
    auto it = m_buffers.find(id);
    return it != m_buffers.end() && it->second.playing;
}

void CMixer::queueMusic(const int16_t* frames, size_t frameCount) {
    std::lock_guard<std::mutex> guard(m_lock);
    m_music.insert(m_music.end(), frames, frames + frameCount * Mixer::kChannels);
}

size_t CMixer::queuedMusicFrames() const {
    std::lock_guard<std::mutex> guard(m_lock);
    return m_music.size() / Mixer::kChannels;
}

void CMixer::clearMusic() {
    std::lock_guard<std::mutex> guard(m_lock);
    m_music.clear();
}

void CMixer::mixBuffer(Buffer& buffer, std::vector<int32_t>& sum) {
    size_t i = 0;
    while (i < sum.size() && buffer.playing) {
        // Each pass copies up to the end of the block or of the buffer, whichever is nearer. A
        // looping buffer of 6 samples at position 4 fills a block of 8 in runs of 2 and 6; without
        // looping it stops after the first run.
        const size_t count = std::min(sum.size() - i, buffer.frames.size() - buffer.position);
        for (size_t k = 0; k < count; ++k)
            sum[i + k] += static_cast<int32_t>(std::lround(buffer.frames[buffer.position + k] * buffer.gain));
        i += count;
        buffer.position += count;
        if (buffer.position >= buffer.frames.size()) {
            buffer.position = 0;
            buffer.playing = buffer.loop;
        }
    }
}

void CMixer::mix(int16_t* out, size_t frameCount) {
    std::lock_guard<std::mutex> guard(m_lock);
    // Sums are 32 bits wide and clamped once at the end, so the order of the buffers does not
    // matter: 30000 + 10000 - 15000 gives 25000, where clamping at each step would give 17767.
    m_sum.assign(frameCount * Mixer::kChannels, 0);
    // A buffer at -100 dB still advances, so its playing state ends on time.
    for (auto& entry : m_buffers)
        if (entry.second.playing) mixBuffer(entry.second, m_sum);
    const size_t musicSamples = std::min(m_music.size(), m_sum.size());
    for (size_t k = 0; k < musicSamples; ++k) m_sum[k] += m_music[k];
    m_music.erase(m_music.begin(), m_music.begin() + static_cast<std::ptrdiff_t>(musicSamples));
    for (size_t k = 0; k < m_sum.size(); ++k) out[k] = Mixer::saturate(m_sum[k]);
}
