/*
 * Loads a whole WAV file into memory and walks its chunks, taking the format from "fmt " and the
 * samples from "data". Samples are accepted only after a 16-bit format has been seen, so a file
 * with another width or with its data first yields no result. Unknown chunks are skipped.
 */
#include "wav_probe.h"

#include <cstring>
#include <fstream>
#include <iterator>

namespace AudioCheck {
namespace {

uint32_t u32At(const std::vector<uint8_t>& b, size_t at) {
    // The top byte is cast before the shift, since moving it into the sign bit of an int could
    // overflow.
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
}

uint16_t u16At(const std::vector<uint8_t>& b, size_t at) {
    return static_cast<uint16_t>(b[at] | (b[at + 1] << 8));
}

}  // namespace

std::optional<WavData> readWav(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) {
        return std::nullopt;
    }
    WavData wav;
    bool haveFormat = false;
    bool haveData = false;
    size_t at = 12;
    while (at + 8 <= bytes.size()) {
        const uint32_t size = u32At(bytes, at + 4);
        const size_t body = at + 8;
        // Compared by subtraction, which cannot wrap because the loop condition guarantees body is
        // within the file.
        if (size > bytes.size() - body) return std::nullopt;
        if (std::memcmp(bytes.data() + at, "fmt ", 4) == 0 && size >= 16) {
            wav.formatTag = u16At(bytes, body);
            wav.channels = u16At(bytes, body + 2);
            wav.sampleRateHz = static_cast<int>(u32At(bytes, body + 4));
            wav.bitsPerSample = u16At(bytes, body + 14);
            haveFormat = true;
        } else if (std::memcmp(bytes.data() + at, "data", 4) == 0 && haveFormat && wav.bitsPerSample == 16) {
            for (size_t i = 0; i + 1 < size; i += 2) wav.samples.push_back(static_cast<int16_t>(u16At(bytes, body + i)));
            haveData = true;
        }
        // Chunks start on even offsets, so a body of odd size is followed by one padding byte.
        at = body + size + (size & 1);
    }
    if (!haveFormat || !haveData) return std::nullopt;
    return wav;
}

}  // namespace AudioCheck
