// The numbered sound effects: WAV files loaded once into mixer buffers and
// played by identifier (101..109 in the game, 1001 for interface buttons).
// Effects can be switched off as a whole without unloading anything.
#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>

#include "app/core/owned.h"
#include "sound/mixer.h"
#include "sound/wav_reader.h"

class CAudioOutput;

class CSoundManager {
public:
    static constexpr const char* kFailureText = "Failure creating the SoundManager.";
    static constexpr const char* kFailureCaption = "CSoundManager";

    explicit CSoundManager(CAudioOutput& output);
    ~CSoundManager();
    CSoundManager(const CSoundManager&) = delete;
    CSoundManager& operator=(const CSoundManager&) = delete;

    // Releases a previous device and opens the audio device. Without one the
    // game stays silent and every later loadSound fails. Returns success.
    bool initSound();

    // Loads "wav/..." from disk and registers it under id, replacing (and
    // destroying) a sound already registered there. On failure the player is
    // told once per file name and the registry is left as it was.
    bool loadSound(const std::string& fileName, int id);

    // Plays the sound from its start. With restart false a sound that is
    // still playing is left alone, so two requests in one frame play it once.
    void playSound(int id, bool restart, bool loop);

    void setEnabled(bool enabled) { m_enabled = enabled; }
    bool isEnabled() const { return m_enabled; }
    // Stored in the configuration and nowhere used for playing.
    bool isInverted() const { return m_inverted; }
    void setInverted(bool inverted) { m_inverted = inverted; }

    bool isRegistered(int id) const { return m_sounds.count(id) != 0; }
    bool isSoundPlaying(int id) const;

private:
    // One registered effect: a single mixer buffer plus the decoded file.
    struct Sound {
        Sound(CMixer& mixer, CWavData wav, std::vector<int16_t> frames);
        ~Sound();
        Sound(const Sound&) = delete;
        Sound& operator=(const Sound&) = delete;

        CMixer& mixer;
        CWavData wav;
        size_t bufferBytes;
        CMixer::BufferId buffer;
    };

    void reportFailure(const std::string& fileName, const std::string& why);
    int levelFromMasterVolume() const;

    CAudioOutput& m_output;
    bool m_enabled = true;
    bool m_inverted = false;
    int m_masterVolume = 100;  // percent; the game never changes it
    std::map<int, std::unique_ptr<Sound>> m_sounds;
    std::set<std::string> m_reportedFiles;
};

// The program's sound effect manager: its owner (start-up, before the window)
// holds a CProgramSounds; soundManager() is null while none is held, and the
// game then plays no sounds.
CObjectSlot<CSoundManager>& soundManagerSlot();
using CProgramSounds = COwned<CSoundManager, soundManagerSlot>;
CSoundManager* soundManager();
