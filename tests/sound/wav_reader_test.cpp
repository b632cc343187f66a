#include <gtest/gtest.h>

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
    const auto bytes = WavBuilder().format(1, 1, 22050, 8).chunk("data", {0xC0, 0xC0, 0x40, 0x40}).bytes();
    const CWavData wav = parseOk(bytes);
    EXPECT_EQ(wav.channels, 1);
    EXPECT_EQ(wav.bitsPerSample, 8);
    ASSERT_TRUE(Wav::isPlayable(wav));

    const std::vector<int16_t> frames = Wav::toMixerFormat(wav);
    ASSERT_EQ(frames.size(), 8u * Mixer::kChannels);  // twice the frames, two channels each
    EXPECT_EQ(frames[0], 16384);
    EXPECT_EQ(frames[1], 16384);  // mono goes to both sides
    EXPECT_EQ(frames[6 * 2], -16384);
    EXPECT_EQ(frames[7 * 2 + 1], -16384);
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
    for (const Case c : {Case{3, 16, 44100}, Case{0, 16, 44100}, Case{1, 24, 44100}, Case{1, 16, 0}}) {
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
    for (const Case c : {Case{"huge_data_low_rate.wav", longest}}) {
        std::vector<unsigned char> bytes;
        ASSERT_TRUE(FileIo::readFile(std::string(VELMORA_SOURCE_DIR "/tests/sound/data/") + c.file, bytes)) << c.file;
        CWavData wav;
        ASSERT_TRUE(Wav::parse(bytes.data(), bytes.size(), wav)) << c.file;
        EXPECT_EQ(Wav::toMixerFormat(wav).size(), c.frames * Mixer::kChannels) << c.file;
    }
}

}  // namespace
