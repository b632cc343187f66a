/*
 * Turns a float buffer into a mono PCM file in one forward pass. The sizes in the header are
 * computed from the sample count before anything is written, so no field has to be patched
 * afterwards. Integers are split by shifting, which gives RIFF's little-endian order on any host.
 */
#include "wav_file.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>

namespace Synth {
namespace {

void putU16(std::ofstream& out, uint16_t v) {
    const char bytes[2] = {static_cast<char>(v & 0xff), static_cast<char>(v >> 8)};
    out.write(bytes, 2);
}

void putU32(std::ofstream& out, uint32_t v) {
    putU16(out, static_cast<uint16_t>(v & 0xffff));
    putU16(out, static_cast<uint16_t>(v >> 16));
}

// Scaling by 32767 maps 1.0 to 32767 and -1.0 to -32767, so -32768 appears only for input below
// -1.
int16_t toPcm16(float s) {
    const long v = std::lround(static_cast<double>(s) * 32767.0);
    return static_cast<int16_t>(std::clamp(v, -32768L, 32767L));
}

}  // namespace

bool writeWav16(const std::string& path, const Buffer& samples, int sampleRateHz) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    const uint16_t channels = 1;
    const uint16_t bitsPerSample = 16;
    const uint16_t blockAlign = channels * bitsPerSample / 8;
    const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * blockAlign);

    out.write("RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes: 44 - 8 = 36, so 100 samples give 236.
    putU32(out, 36 + dataBytes);
    out.write("WAVE", 4);
    out.write("fmt ", 4);
    putU32(out, 16);
    putU16(out, 1);  // PCM
    putU16(out, channels);
    putU32(out, static_cast<uint32_t>(sampleRateHz));
    putU32(out, static_cast<uint32_t>(sampleRateHz) * blockAlign);
    putU16(out, blockAlign);
    putU16(out, bitsPerSample);
    out.write("data", 4);
    putU32(out, dataBytes);
    for (float s : samples) putU16(out, static_cast<uint16_t>(toPcm16(s)));
    return static_cast<bool>(out);
}

}  // namespace Synth
