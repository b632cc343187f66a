#include "sound/wav_reader.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <utility>

#include "app/platform/audio_resample.h"
#include "files/paths.h"
#include "sound/mixer.h"

namespace Wav {
namespace {

uint16_t readU16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t readU32(const unsigned char* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

bool fail(std::string* error, const char* why) {
    if (error) *error = why;
    return false;
}

constexpr size_t kChunkHeaderBytes = 8;
constexpr size_t kPcmFormatBytes = 16;

// The "fmt " chunk: 16 bytes of format; for tags other than PCM, a 16-bit
// count of extra format bytes follows and those bytes must lie inside the chunk.
bool readFormat(const unsigned char* chunk, size_t chunkSize, CWavData& out, std::string* error) {
    if (chunkSize < kPcmFormatBytes) return fail(error, "format chunk shorter than 16 bytes");
    out.formatTag = readU16(chunk);
    out.channels = readU16(chunk + 2);
    out.samplesPerSecond = readU32(chunk + 4);
    out.blockAlign = readU16(chunk + 12);
    out.bitsPerSample = readU16(chunk + 14);
    out.extraFormatBytes.clear();
    if (out.formatTag != kFormatPcm) {
        if (chunkSize < kPcmFormatBytes + 2) return fail(error, "format chunk lacks its extra size");
        const size_t extra = readU16(chunk + kPcmFormatBytes);
        if (extra > chunkSize - kPcmFormatBytes - 2) return fail(error, "extra format bytes run past the chunk");
        const unsigned char* first = chunk + kPcmFormatBytes + 2;
        out.extraFormatBytes.assign(first, first + extra);
    }
    return true;
}

unsigned char silenceByte(const CWavData& wav) { return wav.bitsPerSample == 8 ? 0x80 : 0x00; }

}  // namespace

bool parse(const unsigned char* bytes, size_t length, CWavData& out, std::string* error) {
    out = CWavData();
    if (!bytes || length < 12) return fail(error, "too short for a RIFF header");
    if (std::memcmp(bytes, "RIFF", 4) != 0 || std::memcmp(bytes + 8, "WAVE", 4) != 0)
        return fail(error, "not a RIFF WAVE file");

    // Some tools write a RIFF size that is too small (or leave it 0 when they
    // cannot seek back). Chunks are walked up to the real end of the bytes
    // instead, so a lying size neither hides nor silences the samples.
    const size_t riffEnd = length;
    size_t pos = 12;
    bool haveFormat = false;
    while (pos + kChunkHeaderBytes <= riffEnd) {
        const unsigned char* header = bytes + pos;
        const uint32_t declared = readU32(header + 4);
        const size_t body = pos + kChunkHeaderBytes;
        const size_t available = riffEnd - body;
        if (std::memcmp(header, "fmt ", 4) == 0) {
            if (declared > available) return fail(error, "format chunk runs past the end of the file");
            if (!readFormat(bytes + body, declared, out, error)) return false;
            haveFormat = true;
        } else if (std::memcmp(header, "data", 4) == 0) {
            if (!haveFormat) return fail(error, "data chunk before the format chunk");
            if (declared > kMaxDataBytes) return fail(error, "data chunk too large");
            // The buffer is as large as the chunk says; what the file lacks is silence.
            out.samples.assign(declared, silenceByte(out));
            const size_t present = std::min<size_t>(declared, available);
            if (present) std::memcpy(out.samples.data(), bytes + body, present);
            return true;
        }
        // Unknown chunks are skipped; RIFF pads odd-sized chunks to even length.
        const size_t advance = kChunkHeaderBytes + static_cast<size_t>(declared) + (declared & 1u);
        if (advance > riffEnd - pos) break;
        pos += advance;
    }
    return fail(error, haveFormat ? "no data chunk" : "no format chunk");
}

bool readFile(const std::string& name, CWavData& out, std::string* error) {
    const std::string path = Paths::resolvePath(name);
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
    if (!file) return fail(error, "cannot open the file");
    std::vector<unsigned char> bytes;
    unsigned char chunk[64 * 1024];
    size_t got;
    while ((got = std::fread(chunk, 1, sizeof chunk, file.get())) > 0) {
        bytes.insert(bytes.end(), chunk, chunk + got);
        if (bytes.size() > kMaxDataBytes + 64 * 1024) return fail(error, "file too large");
    }
    return parse(bytes.data(), bytes.size(), out, error);
}

namespace {

// The extensible format names its real encoding by a GUID whose first two
// bytes are the classic format tag.
uint16_t effectiveTag(const CWavData& wav) {
    if (wav.formatTag == kFormatExtensible && wav.extraFormatBytes.size() >= 22)
        return readU16(wav.extraFormatBytes.data() + 6);
    return wav.formatTag;
}

int16_t sampleAt(const CWavData& wav, size_t frame, int channel) {
    const size_t bytesPerSample = wav.bitsPerSample / 8;
    const size_t offset = (frame * wav.channels + static_cast<size_t>(channel)) * bytesPerSample;
    if (wav.bitsPerSample == 8) return static_cast<int16_t>((wav.samples[offset] - 128) * 256);
    return static_cast<int16_t>(readU16(&wav.samples[offset]));
}

}  // namespace

bool isPlayable(const CWavData& wav) {
    return effectiveTag(wav) == kFormatPcm && (wav.bitsPerSample == 8 || wav.bitsPerSample == 16) &&
           (wav.channels == 1 || wav.channels == 2) && wav.samplesPerSecond > 0 && wav.samplesPerSecond <= kMaxRateHz;
}

std::vector<int16_t> toMixerFormat(const CWavData& wav) {
    std::vector<int16_t> out;
    if (!isPlayable(wav)) return out;
    const size_t frameBytes = static_cast<size_t>(wav.channels) * (wav.bitsPerSample / 8);
    const size_t maxFrames = static_cast<size_t>(kMaxMixerSeconds) * Mixer::kRateHz;
    const double step = static_cast<double>(wav.samplesPerSecond) / Mixer::kRateHz;
    // Only the input that can reach the output is converted (plus a little for
    // the resampler's filter), so a low-rate file that declares a huge chunk
    // costs no more than the longest sound.
    const size_t usefulFrames = static_cast<size_t>(std::ceil(static_cast<double>(maxFrames + 4096) * step)) + 16;
    const size_t inFrames = std::min(wav.samples.size() / frameBytes, usefulFrames);
    if (inFrames == 0) return out;

    std::vector<int16_t> stereo(inFrames * Mixer::kChannels);
    for (size_t i = 0; i < inFrames; ++i)
        for (int c = 0; c < Mixer::kChannels; ++c)
            stereo[i * Mixer::kChannels + static_cast<size_t>(c)] = sampleAt(wav, i, wav.channels == 1 ? 0 : c);
    if (wav.samplesPerSecond == static_cast<uint32_t>(Mixer::kRateHz)) {
        stereo.resize(std::min(inFrames, maxFrames) * Mixer::kChannels);
        return stereo;
    }
    return resampleToMixerRate(std::move(stereo), static_cast<int>(wav.samplesPerSecond), maxFrames);
}

}  // namespace Wav
