#include "sound/music_player.h"

#include <algorithm>

#include "app/core/log.h"
#include "sound/audio_output.h"

CMusicPlayer::CMusicPlayer(CAudioOutput& output, FileReader reader)
    : m_output(output), m_reader(std::move(reader)) {}

CMusicPlayer::~CMusicPlayer() { stopModule(); }

void CMusicPlayer::openOutput() {
    if (m_output.open()) m_outputOpen = true;
}

void CMusicPlayer::setPlaylist(const std::vector<std::string>& names) {
    m_playlist = names;
    m_current = -1;
    m_failedInARow = 0;
    m_gaveUp = false;
}

void CMusicPlayer::playTrack(int n) {
    if (!m_outputOpen || !m_enabled || m_playlist.empty() || m_gaveUp) return;
    const int last = static_cast<int>(m_playlist.size()) - 1;
    m_current = n < 0 ? (m_current + 1 > last ? 0 : m_current + 1) : 0;

    // A track cut off mid-song is silenced at once; the tail of a finished
    // one still in the output plays out before the next begins.
    if (m_module.isPlaying()) m_output.mixer().clearMusic();
    stopModule();
    m_playing = 1;

    const std::string& name = m_playlist[static_cast<size_t>(m_current)];
    std::vector<unsigned char> bytes;
    bool loaded = m_reader && m_reader(name, bytes);
    m_module.setVolume(m_volume);
    loaded = loaded && m_module.load(bytes.data(), bytes.size());
    bytes.clear();
    loaded = loaded && m_module.play();
    m_module.setVolume(m_volume);
    noteLoadResult(loaded, name);
    if (loaded) refill();
}

void CMusicPlayer::noteLoadResult(bool loaded, const std::string& name) {
    if (loaded) {
        m_failedInARow = 0;
        return;
    }
    logMessage("Music \"%s\" could not be loaded", name.c_str());
    // Each poll tries the next entry; once all have failed in a row, stop
    // trying instead of reloading missing files every frame.
    if (++m_failedInARow >= m_playlist.size()) {
        m_gaveUp = true;
        m_playing = 0;
    }
}

void CMusicPlayer::stopModule() { m_module.release(); }

void CMusicPlayer::stop() {
    if (!m_outputOpen) return;
    m_playing = 0;
    stopModule();
    m_output.mixer().clearMusic();
}

bool CMusicPlayer::isPlaying() const { return m_module.isPlaying(); }

void CMusicPlayer::poll() {
    if (!m_playing) return;
    if (m_module.isPlaying()) refill();
    else playTrack(-1);
}

void CMusicPlayer::refill() {
    CMixer& mixer = m_output.mixer();
    const size_t aheadFrames = static_cast<size_t>(Mixer::kRateHz) * kAheadMs / 1000;
    std::vector<int16_t> block(static_cast<size_t>(kBlockFrames) * Mixer::kChannels);
    while (m_module.isPlaying() && mixer.queuedMusicFrames() < aheadFrames) {
        const size_t frames = m_module.render(block.data(), static_cast<size_t>(kBlockFrames));
        // The block that reaches the end of the song carries its last notes.
        if (frames) mixer.queueMusic(block.data(), frames);
    }
}

void CMusicPlayer::setVolume(int volume) {
    if (!m_outputOpen) return;
    m_volume = std::clamp(volume, 0, kMaxVolume);
    m_module.setVolume(m_volume);
    m_failedInARow = 0;
    m_gaveUp = false;
    if (m_volume == 0) {
        m_enabled = false;
        stop();
    } else if (!m_enabled && !isPlaying()) {
        m_enabled = true;
        playTrack(-1);
    }
}

void CMusicPlayer::followFocus(bool windowInFront) {
    if (!windowInFront) stop();
    else if (!isPlaying()) playTrack(-1);
}
