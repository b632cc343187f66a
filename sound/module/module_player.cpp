/*
 * Drives a libxmp context through loading, starting, rendering and ending a module. The flags
 * m_loaded and m_started record which library steps must be undone. Loading goes through release,
 * and release through stop, so a running player is ended before its module is freed.
 */
#include "sound/module/module_player.h"

#include <xmp.h>

#include <algorithm>
#include <cstring>

#include "sound/mixer.h"

namespace {
xmp_context context(void* p) { return static_cast<xmp_context>(p); }
// The library's player volume is linear with 100 as full; ours runs to 64.
constexpr int kLibraryFullVolume = 100;
constexpr int kLibraryMaxVolume = 200;
}  // namespace

CModulePlayer::CModulePlayer() : m_context(xmp_create_context()) {}

CModulePlayer::~CModulePlayer() {
    release();
    xmp_free_context(context(m_context));
}

bool CModulePlayer::load(const unsigned char* bytes, size_t length) {
    release();
    if (!m_context || !bytes || length == 0) return false;
    m_loaded = xmp_load_module_from_memory(context(m_context), bytes, static_cast<long>(length)) == 0;
    return m_loaded;
}

void CModulePlayer::release() {
    stop();
    if (m_loaded) xmp_release_module(context(m_context));
    m_loaded = false;
}

bool CModulePlayer::play() {
    stop();
    if (!m_loaded) return false;
    if (xmp_start_player(context(m_context), Mixer::kRateHz, 0) != 0) return false;
    m_started = true;
    m_finished = false;
    // Until m_started is set, applyVolume does nothing, so a volume chosen before play reaches the
    // library here.
    applyVolume();
    return true;
}

void CModulePlayer::stop() {
    if (m_started) xmp_end_player(context(m_context));
    m_started = false;
    m_finished = false;
}

void CModulePlayer::setVolume(int volume) {
    m_volume = volume;
    applyVolume();
}

void CModulePlayer::applyVolume() {
    if (!m_started) return;
    // Integer division rounds down: 32 becomes 50, and 1 becomes 1.
    const int libraryVolume = std::clamp(m_volume * kLibraryFullVolume / kMaxVolume, 0, kLibraryMaxVolume);
    xmp_set_player(context(m_context), XMP_PLAYER_VOLUME, libraryVolume);
}

size_t CModulePlayer::render(int16_t* out, size_t frameCount) {
    const size_t bytes = frameCount * Mixer::kChannels * sizeof(int16_t);
    // The whole block is still written, so the caller never gets stale samples; only the return
    // value of 0 tells it that there was no music.
    if (!isPlaying()) {
        std::memset(out, 0, bytes);
        return 0;
    }
    // Loop count 1: the call that reaches the end of the song fills its
    // tail with silence, and the song counts as played through.
    const int result = xmp_play_buffer(context(m_context), out, static_cast<int>(bytes), 1);
    xmp_frame_info info;
    xmp_get_frame_info(context(m_context), &info);
    // Both an error and the end of the song finish playing. An error blanks the block and returns
    // 0, while the last block of a song is kept and counts in full.
    if (result != 0 || info.loop_count > 0) {
        if (result != 0) std::memset(out, 0, bytes);
        m_finished = true;
    }
    return result == 0 ? frameCount : 0;
}
