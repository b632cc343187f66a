/*
 * Keeps a registry of sounds by id, where each Sound owns one mixer buffer from its constructor to
 * its destructor. Loading reads, checks and converts a file before registering it; playing looks
 * up the id, sets the level and starts the buffer. The mixer is reached through the CAudioOutput
 * passed in, which must outlive the manager.
 */
#include "sound/sound_manager.h"

#include <algorithm>
#include <cstdlib>

#include "app/core/log.h"
#include "sound/audio_output.h"
#include "sound/sound_message.h"

// Members are initialised in the order of their declaration, so wav is filled before bufferBytes
// takes its size; wav_ has been moved from by then.
CSoundManager::Sound::Sound(CMixer& mixer_, CWavData wav_, std::vector<int16_t> frames)
    : mixer(mixer_), wav(std::move(wav_)), bufferBytes(wav.samples.size()),
      buffer(mixer.addBuffer(std::move(frames))) {}

CSoundManager::Sound::~Sound() { mixer.removeBuffer(buffer); }

CSoundManager::CSoundManager(CAudioOutput& output) : m_output(output) {}

CSoundManager::~CSoundManager() {
    // Each Sound removes its buffer through the mixer, so the registry is emptied before the
    // output is closed.
    m_sounds.clear();
    m_output.close();
}

bool CSoundManager::initSound() {
    m_output.close();
    return m_output.open();
}

bool CSoundManager::loadSound(const std::string& fileName, int id) {
    CWavData wav;
    std::string why;
    if (!Wav::readFile(fileName, wav, &why)) {
        reportFailure(fileName, why);
        return false;
    }
    if (!Wav::isPlayable(wav)) {
        reportFailure(fileName, "not 8- or 16-bit PCM in one or two channels");
        return false;
    }
    std::vector<int16_t> frames = Wav::toMixerFormat(wav);
    // Built before the old one goes, so a failure above leaves the registry alone.
    auto sound = std::make_unique<Sound>(m_output.mixer(), std::move(wav), std::move(frames));
    // Replacing an entry destroys the old Sound and its buffer, which cuts it off if it was
    // playing.
    m_sounds[id] = std::move(sound);
    return true;
}

void CSoundManager::reportFailure(const std::string& fileName, const std::string& why) {
    logMessage("Sound \"%s\" not loaded: %s", fileName.c_str(), why.c_str());
    // One box per file: a missing folder must not bury the player in boxes.
    if (m_reportedFiles.insert(fileName).second) SoundMessage::show(kFailureText, kFailureCaption);
}

int CSoundManager::levelFromMasterVolume() const {
    // The volume is squared before scaling: 100 gives level 0, 50 gives 25 and so -7500, and 0
    // gives -10000.
    const int v = static_cast<int>(m_masterVolume * 0.01 * m_masterVolume);
    return std::clamp((v - 100) * 100, Mixer::kMinLevelHundredthsDb, Mixer::kMaxLevelHundredthsDb);
}

void CSoundManager::playSound(int id, bool restart, bool loop) {
    // Only new starts are blocked; a sound already playing runs on.
    if (!m_enabled) return;
    auto it = m_sounds.find(id);
    if (it == m_sounds.end()) return;
    CMixer& mixer = m_output.mixer();
    const Sound& sound = *it->second;
    if (!restart && mixer.isPlaying(sound.buffer)) return;
    // The mixer locks for each call separately, so a mix can fall between these two. Setting the
    // level first keeps the restart from being heard at an older level.
    mixer.setLevel(sound.buffer, levelFromMasterVolume());
    // A single buffer per sound: restarting cuts it off and plays it again.
    mixer.play(sound.buffer, loop);
}

bool CSoundManager::isSoundPlaying(int id) const {
    auto it = m_sounds.find(id);
    return it != m_sounds.end() && m_output.mixer().isPlaying(it->second->buffer);
}

CObjectSlot<CSoundManager>& soundManagerSlot() {
    static CObjectSlot<CSoundManager> slot("the sound manager");
    return slot;
}

CSoundManager* soundManager() { return soundManagerSlot().find(); }
