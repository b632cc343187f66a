#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "files/file_io.h"

#include "sound/mixer.h"
#include "sound/wav_reader.h"
#include "wav_builder.h"

namespace {

CWavData parseOk(const std::vector<unsigned char>& bytes) {
    CWavData wav;
    std::string error;
    EXPECT_TRUE(Wav::parse(bytes.data(), bytes.size(), wav, &error)) << error;
    return wav;
}

TEST(WavReader, EightBitMonoAtHalfRateBecomesFullRateStereo) {
    // 0x80 is silence in 8-bit WAV; 0xC0 is half of full scale upwards.
    std::vector<unsigned char> body(100, 0xC0);
    body.resize(200, 0x40);
    const auto bytes = WavBuilder().format(1, 1, 22050, 8).chunk("data", body).bytes();
    const CWavData wav = parseOk(bytes);
    EXPECT_EQ(wav.channels, 1);
    EXPECT_EQ(wav.bitsPerSample, 8);
    ASSERT_TRUE(Wav::isPlayable(wav));

    const std::vector<int16_t> frames = Wav::toMixerFormat(wav);
    ASSERT_NEAR(static_cast<double>(frames.size()), 400.0 * Mixer::kChannels, 2.0 * Mixer::kChannels);
    for (size_t i = 0; i < frames.size(); i += 2) ASSERT_EQ(frames[i], frames[i + 1]) << i;  // mono to both sides
    // Away from the step, where a band-limited resampler rings a little.
    EXPECT_NEAR(frames[100 * 2], 16384, 64);
    EXPECT_NEAR(frames[300 * 2], -16384, 64);
}

// sox's files with their RIFF size made too small, as some tools write it:
// the samples still come from the data chunk, up to the end of the file.
TEST(WavReader, TooSmallRiffSizeStillGivesTheSamples) {
    for (const char* file : {"riff_size_at_data.wav", "riff_size_zero.wav"}) {
        SCOPED_TRACE(file);
        std::vector<unsigned char> bytes;
        ASSERT_TRUE(FileIo::readFile(std::string(VELMORA_SOURCE_DIR "/tests/sound/data/other_tools/") + file, bytes));
        const CWavData wav = parseOk(bytes);
        ASSERT_GT(bytes.size(), 44u);
        // Both files are the plain 44-byte header and then the samples.
        EXPECT_EQ(wav.samples, std::vector<unsigned char>(bytes.begin() + 44, bytes.end()));
        const std::vector<int16_t> frames = Wav::toMixerFormat(wav);
        ASSERT_FALSE(frames.empty());
        const auto loudest = std::max_element(frames.begin(), frames.end());
        EXPECT_GT(*loudest, 8000);
    }
}

TEST(WavReader, SixteenBitStereoAtMixerRateIsKeptSampleForSample) {
    const std::vector<int16_t> samples = {1000, -1000, 32767, -32768, 5, -5};
    const auto bytes = WavBuilder().format(1, 2, 44100, 16).chunk("data", WavBuilder::samples16(samples)).bytes();
    const CWavData wav = parseOk(bytes);
    EXPECT_EQ(Wav::toMixerFormat(wav), samples);
}

TEST(WavReader, NonPcmTagReadsItsExtraFormatBytes) {
    // The extensible format: 22 extra bytes whose sub-format GUID starts with 1 (PCM).
    std::vector<unsigned char> extra(22, 0);
    extra[0] = 16;  // valid bits
    extra[6] = 1;   // sub-format: PCM
    const auto bytes = WavBuilder()
                           .format(Wav::kFormatExtensible, 2, 44100, 16, extra, true)
                           .chunk("data", WavBuilder::samples16({7, -7}))
                           .bytes();
    const CWavData wav = parseOk(bytes);
    EXPECT_EQ(wav.extraFormatBytes, extra);
    EXPECT_TRUE(Wav::isPlayable(wav));
    EXPECT_EQ(Wav::toMixerFormat(wav), (std::vector<int16_t>{7, -7}));

    // A compressed tag is read just as well, but cannot be played.
    const auto adpcm = WavBuilder()
                           .format(2, 1, 22050, 4, std::vector<unsigned char>(32, 0xAB), true)
                           .chunk("data", {1, 2, 3, 4})
                           .bytes();
    const CWavData compressed = parseOk(adpcm);
    EXPECT_EQ(compressed.extraFormatBytes.size(), 32u);
    EXPECT_FALSE(Wav::isPlayable(compressed));
    EXPECT_TRUE(Wav::toMixerFormat(compressed).empty());
}

TEST(WavReader, TruncatedDataChunkKeepsItsSizeAndFillsTheRestWithSilence) {
    struct Case { uint16_t bits; unsigned char silence; };
    for (const Case c : {Case{8, 0x80}, Case{16, 0x00}}) {
        SCOPED_TRACE(c.bits);
        const std::vector<unsigned char> present = {0x11, 0x22, 0x33, 0x44};
        const auto bytes = WavBuilder().format(1, 1, 44100, c.bits).chunk("data", present, 100).bytes();
        const CWavData wav = parseOk(bytes);
        ASSERT_EQ(wav.samples.size(), 100u);
        EXPECT_TRUE(std::equal(present.begin(), present.end(), wav.samples.begin()));
        for (size_t i = present.size(); i < wav.samples.size(); ++i) ASSERT_EQ(wav.samples[i], c.silence) << i;
    }
}

TEST(WavReader, UnknownChunksBeforeDataAreSkippedIncludingTheirPadByte) {
    const auto bytes = WavBuilder()
                           .chunk("LIST", {'I', 'N', 'F', 'O', 'x'})  // odd size: one pad byte follows
                           .format(1, 2, 44100, 16)
                           .chunk("fact", {0, 1, 0, 0})
                           .chunk("data", WavBuilder::samples16({123, -456}))
                           .bytes();
    const CWavData wav = parseOk(bytes);
    EXPECT_EQ(Wav::toMixerFormat(wav), (std::vector<int16_t>{123, -456}));
}

TEST(WavReader, RefusesMalformedFiles) {
    struct Case { const char* name; std::vector<unsigned char> bytes; };
    std::vector<unsigned char> notWave = WavBuilder().format(1, 1, 44100, 8).chunk("data", {1}).bytes();
    notWave[8] = 'A';
    std::vector<unsigned char> shortFormat = WavBuilder().chunk("fmt ", std::vector<unsigned char>(14, 1)).bytes();
    const Case cases[] = {
        {"empty", {}},
        {"not a WAVE form", notWave},
        {"format chunk of 14 bytes", shortFormat},
        {"extra bytes running past the format chunk",
         WavBuilder().chunk("fmt ", [] {
             std::vector<unsigned char> body(18, 0);
             body[0] = 2;          // not PCM, so the extra size is read
             body[16] = 200;       // 200 extra bytes claimed, none present
             return body;
         }()).chunk("data", {1}).bytes()},
        {"format chunk claiming more than the file holds",
         WavBuilder().chunk("fmt ", std::vector<unsigned char>(16, 1), 0x7FFFFFF0).bytes()},
        {"no data chunk", WavBuilder().format(1, 1, 44100, 8).bytes()},
        {"data before format", WavBuilder().chunk("data", {1, 2}).format(1, 1, 44100, 8).bytes()},
        {"data chunk of 4 GB", WavBuilder().format(1, 1, 44100, 8).chunk("data", {1}, 0xFFFFFFFF).bytes()},
        {"unknown chunk claiming 4 GB", WavBuilder().chunk("junk", {1}, 0xFFFFFFFF).bytes()},
    };
    for (const Case& c : cases) {
        CWavData wav;
        EXPECT_FALSE(Wav::parse(c.bytes.data(), c.bytes.size(), wav)) << c.name;
    }
}

TEST(WavReader, RejectsWhatTheMixerCannotPlay) {
    struct Case { uint16_t channels; uint16_t bits; uint32_t rate; };
    // 5373986 Hz: found by fuzzing, SDL's resampler overflowed its sizes.
    for (const Case c : {Case{3, 16, 44100}, Case{0, 16, 44100}, Case{1, 24, 44100}, Case{1, 16, 0},
                         Case{2, 8, 5373986}}) {
        const auto bytes = WavBuilder().format(1, c.channels, c.rate, c.bits).chunk("data", {0, 0, 0, 0, 0, 0}).bytes();
        const CWavData wav = parseOk(bytes);
        EXPECT_FALSE(Wav::isPlayable(wav)) << c.channels << " channels, " << c.bits << " bits, " << c.rate << " Hz";
    }
}

// Files found by fuzzing the reader, with the number of stereo frames each
// converts to. A short file declaring a huge "data" chunk at a low rate used to
// expand to gigabytes at the mixer's rate; it stops at the longest sound.
TEST(WavReader, FilesFoundByFuzzingConvertWithinBounds) {
    struct Case { const char* file; size_t frames; };
    const size_t longest = static_cast<size_t>(Wav::kMaxMixerSeconds) * Mixer::kRateHz;
    // A rate of 5373986 Hz made SDL's resampler overflow its sizes; such a
    // rate is not playable and converts to nothing.
    for (const Case c : {Case{"huge_data_low_rate.wav", longest}, Case{"rate_5_mhz.wav", 0}}) {
        std::vector<unsigned char> bytes;
        ASSERT_TRUE(FileIo::readFile(std::string(VELMORA_SOURCE_DIR "/tests/sound/data/") + c.file, bytes)) << c.file;
        CWavData wav;
        ASSERT_TRUE(Wav::parse(bytes.data(), bytes.size(), wav)) << c.file;
        EXPECT_EQ(Wav::toMixerFormat(wav).size(), c.frames * Mixer::kChannels) << c.file;
    }
}

}  // namespace

namespace {

struct ToneMeasure {
    double gainDb;      // the tone's amplitude out against in
    double residualDb;  // everything else (images, aliases, noise) against the tone
};

// A tone of a given frequency through the conversion: least-squares fit of
// the tone on the output, away from both ends.
ToneMeasure measureTone(uint32_t rate, double frequency) {
    constexpr double kPi = 3.14159265358979323846;
    constexpr double kAmplitude = 16000.0;
    std::vector<int16_t> tone(rate / 2);
    for (size_t i = 0; i < tone.size(); ++i)
        tone[i] = static_cast<int16_t>(std::lround(kAmplitude * std::sin(2 * kPi * frequency * i / rate)));
    const auto bytes = WavBuilder().format(1, 1, rate, 16).chunk("data", WavBuilder::samples16(tone)).bytes();
    const std::vector<int16_t> out = Wav::toMixerFormat(parseOk(bytes));
    const size_t frames = out.size() / Mixer::kChannels;
    const size_t first = frames / 10, last = frames - frames / 10;
    double ss = 0, sc = 0, cc = 0, ys = 0, yc = 0;
    for (size_t i = first; i < last; ++i) {
        const double phase = 2 * kPi * frequency * static_cast<double>(i) / Mixer::kRateHz;
        const double s = std::sin(phase), c = std::cos(phase), y = out[i * Mixer::kChannels];
        ss += s * s, sc += s * c, cc += c * c, ys += y * s, yc += y * c;
    }
    const double det = ss * cc - sc * sc;
    const double a = (ys * cc - yc * sc) / det, b = (yc * ss - ys * sc) / det;
    double residual = 0;
    for (size_t i = first; i < last; ++i) {
        const double phase = 2 * kPi * frequency * static_cast<double>(i) / Mixer::kRateHz;
        const double e = out[i * Mixer::kChannels] - a * std::sin(phase) - b * std::cos(phase);
        residual += e * e;
    }
    const double amplitude = std::hypot(a, b);
    const double residualRms = std::sqrt(residual / static_cast<double>(last - first));
    return {20 * std::log10(amplitude / kAmplitude), 20 * std::log10(residualRms / (amplitude / std::sqrt(2.0)))};
}

// Tones up to 0.3 of the file's rate keep their level within a quarter of a
// decibel and gain nothing else above -35 dB (SDL's resampler: about -0.07 dB
// and -42 dB at 0.3). Linear interpolation, the reader's old conversion, lost
// 1 dB at 0.2 and 2.5 dB at 0.3 of the rate, with images only 22 and 13 dB
// below the tone.
TEST(WavReader, RateConversionKeepsHighTonesAndAddsNoImages) {
    const struct {
        uint32_t rate;
        double frequency;
    } cases[] = {{11025, 1100}, {11025, 2200}, {11025, 3300}, {22050, 4400}, {22050, 6600},
                 {8000, 2400},  {32000, 9600}, {48000, 13000}};
    for (const auto& c : cases) {
        const ToneMeasure measure = measureTone(c.rate, c.frequency);
        SCOPED_TRACE(std::to_string(c.rate) + " Hz file, " + std::to_string(c.frequency) + " Hz tone: gain " +
                     std::to_string(measure.gainDb) + " dB, rest " + std::to_string(measure.residualDb) + " dB");
        EXPECT_NEAR(measure.gainDb, 0.0, 0.25);
        EXPECT_LT(measure.residualDb, -35.0);
    }
}

}  // namespace
