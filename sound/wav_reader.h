// Reads the game's sound effects: RIFF "WAVE" files with 8- or 16-bit PCM
// samples, mono or stereo, at any rate, and turns them into the mixer's own
// format (44100 Hz, 16-bit, interleaved stereo).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The format and sample bytes of one WAV file, as stored in it.
struct CWavData {
    uint16_t formatTag = 0;
    uint16_t channels = 0;
    uint32_t samplesPerSecond = 0;
    uint16_t bitsPerSample = 0;
    uint16_t blockAlign = 0;
    std::vector<unsigned char> extraFormatBytes;  // only for tags other than PCM
    std::vector<unsigned char> samples;           // exactly the size the "data" chunk declares
};

namespace Wav {

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatExtensible = 0xFFFE;
// A declared "data" chunk larger than this is refused rather than allocated.
constexpr uint32_t kMaxDataBytes = 64u * 1024u * 1024u;

// Parses a whole file image. Chunks are read up to the end of the bytes, not
// to the end the RIFF size claims (tools write wrong ones). A "data" chunk
// that runs past the end of the bytes keeps its declared size; the missing
// part is silence. Returns false
// (with why in error) for anything that is not a usable RIFF WAVE image.
bool parse(const unsigned char* bytes, size_t length, CWavData& out, std::string* error = nullptr);

// Reads and parses a file from disk; the name is resolved through Paths.
bool readFile(const std::string& name, CWavData& out, std::string* error = nullptr);

// Sample rates above this come only from damaged headers (real files stop at
// 768 kHz); SDL's resampler overflows its own sizes from about 4.2 MHz on.
constexpr uint32_t kMaxRateHz = 1000000;

// True for the encodings toMixerFormat understands: PCM, or the extensible
// format carrying PCM, at 8 or 16 bits, one or two channels, at 1 Hz to
// kMaxRateHz.
bool isPlayable(const CWavData& wav);

// A converted sound never lasts longer than this; the rest of a longer one
// is dropped. A short file that declares a huge "data" chunk at a low rate
// would otherwise become gigabytes of silence at the mixer's rate.
constexpr uint32_t kMaxMixerSeconds = 120;

// Converts to interleaved 16-bit stereo at the mixer's rate (SDL's
// band-limited resampler when the rates differ, sample for sample when they
// agree), at most kMaxMixerSeconds long. Empty when the data is not playable.
std::vector<int16_t> toMixerFormat(const CWavData& wav);

}  // namespace Wav
