// The only file of the sound code that talks to SDL: one audio device,
// 44100 Hz, signed 16-bit, stereo, whose callback pulls the mixer.
#include <SDL.h>

#include "app/core/log.h"
#include "sound/audio_output.h"

namespace {

// About 23 ms per callback: short enough that a sound starts with its click.
constexpr Uint16 kDeviceBufferFrames = 1024;

class CSdlAudioOutput final : public CAudioOutput {
public:
    ~CSdlAudioOutput() override { close(); }

    bool open() override {
        if (m_device != 0) return true;
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            logMessage("Audio: no audio system (%s); the game runs silently", SDL_GetError());
            return false;
        }
        SDL_AudioSpec wanted{};
        wanted.freq = Mixer::kRateHz;
        wanted.format = AUDIO_S16SYS;
        wanted.channels = Mixer::kChannels;
        wanted.samples = kDeviceBufferFrames;
        wanted.callback = &CSdlAudioOutput::fill;
        wanted.userdata = this;
        // No changes allowed: SDL converts, so the mixer always sees its own format.
        m_device = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
        if (m_device == 0) {
            logMessage("Audio: cannot open the audio device (%s); the game runs silently", SDL_GetError());
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            return false;
        }
        SDL_PauseAudioDevice(m_device, 0);
        return true;
    }

    void close() override {
        if (m_device == 0) return;
        SDL_CloseAudioDevice(m_device);  // waits for a running callback to end
        m_device = 0;
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    bool isOpen() const override { return m_device != 0; }

private:
    static void SDLCALL fill(void* userdata, Uint8* stream, int bytes) {
        auto* self = static_cast<CSdlAudioOutput*>(userdata);
        const size_t frames = static_cast<size_t>(bytes) / (sizeof(int16_t) * Mixer::kChannels);
        self->mixer().mix(reinterpret_cast<int16_t*>(stream), frames);
    }

    SDL_AudioDeviceID m_device = 0;
};

}  // namespace

CAudioOutput& audioOutput() {
    static CSdlAudioOutput output;
    return output;
}
