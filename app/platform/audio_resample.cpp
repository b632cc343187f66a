#include "app/platform/audio_resample.h"

#include <algorithm>
#include <cmath>

#include <SDL.h>

#include "sound/mixer.h"

// Interleaved stereo at rate to the mixer's rate through SDL's audio stream,
// a band-limited (windowed sinc) resampler: plain linear interpolation dulls
// everything above a few kilohertz and folds images of it back in. The
// result has the length the rates give, cut at maxFrames; empty if SDL
// cannot make the stream.
//
// SDL 2.26's stream is fed in one piece: fed in several, it garbles the
// output at some rates (8000 and 48000 Hz among them). Its flush also keeps
// back up to one packet of input (1024 frames here), so silence is appended
// to push the end of the sound through; what the silence becomes is cut
// off. For rates too low or too high to play, the silence is held to one
// second (and to kMaxSilenceFrames) and a tail still kept back is left silent.
namespace {
constexpr size_t kMaxSilenceFrames = 1u << 16;

}  // namespace

std::vector<int16_t> resampleToMixerRate(std::vector<int16_t> stereo, int rate, size_t maxFrames) {
    std::vector<int16_t> out;
    SDL_AudioStream* stream =
        SDL_NewAudioStream(AUDIO_S16SYS, Mixer::kChannels, rate, AUDIO_S16SYS, Mixer::kChannels, Mixer::kRateHz);
    if (!stream) return out;
    const size_t inFrames = stereo.size() / Mixer::kChannels;
    const size_t expected = std::min(
        maxFrames, static_cast<size_t>(std::ceil(static_cast<double>(inFrames) * Mixer::kRateHz / rate)));
    const size_t silenceFrames =
        std::min<size_t>({static_cast<size_t>(rate), kMaxSilenceFrames,
                          1024 + (2048 * static_cast<size_t>(rate) + Mixer::kRateHz - 1) / Mixer::kRateHz});
    stereo.resize(stereo.size() + silenceFrames * Mixer::kChannels, 0);
    if (SDL_AudioStreamPut(stream, stereo.data(), static_cast<int>(stereo.size() * sizeof(int16_t))) == 0 &&
        SDL_AudioStreamFlush(stream) == 0) {
        const int available = SDL_AudioStreamAvailable(stream);
        out.resize(static_cast<size_t>(available) / sizeof(int16_t));
        const int got = SDL_AudioStreamGet(stream, out.data(), available);
        out.resize(got > 0 ? static_cast<size_t>(got) / sizeof(int16_t) : 0);
    }
    SDL_FreeAudioStream(stream);
    out.resize(expected * Mixer::kChannels, 0);
    return out;
}

