// Real sound effects from other Debian packages and files sox wrote from
// them (tests/corpus, sources and licences in its README): the game's reading
// is compared sample by sample with sox's, and its conversion to the mixer's
// format with sox's own resampling.
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "files/file_io.h"
#include "sound/mixer.h"
#include "sound/wav_reader.h"

namespace {

const std::string kCorpus = std::string(VELMORA_SOURCE_DIR) + "/tests/corpus/";
// SDL's resampler rolls off above 0.3 of the file's rate where sox's keeps
// going, so broadband clicks differ most (about 23 dB for the 8-bit 11025 Hz
// click, 30 to 63 dB for the others); a wrong offset, a lost tail or a
// swapped channel falls far below this.
constexpr double kMinimumRatioDb = 20.0;

// sox's decoding of the file as signed 16-bit samples, with extra sox
// arguments for the output (rate, channels); no dither.
bool soxDecode(const std::string& path, const std::string& output, std::vector<int16_t>& samples) {
    const std::string command = "sox -D '" + path + "' -t raw -e signed-integer -b 16 -L " + output + " - 2>/dev/null";
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), &pclose);
    if (!pipe) return false;
    int16_t buffer[4096];
    size_t got;
    while ((got = std::fread(buffer, sizeof(int16_t), 4096, pipe.get())) > 0) samples.insert(samples.end(), buffer, buffer + got);
    return !samples.empty();
}

// The file's samples as signed 16-bit values, the way the mixer takes them.
std::vector<int16_t> gameSamples(const CWavData& wav) {
    std::vector<int16_t> out;
    if (wav.bitsPerSample == 8) {
        for (unsigned char v : wav.samples) out.push_back(static_cast<int16_t>((v - 128) * 256));
    } else {
        for (size_t i = 0; i + 1 < wav.samples.size(); i += 2)
            out.push_back(static_cast<int16_t>(wav.samples[i] | (wav.samples[i + 1] << 8)));
    }
    return out;
}

class CorpusSounds : public ::testing::TestWithParam<const char*> {};

TEST_P(CorpusSounds, GameAndSoxAgree) {
    const std::string path = kCorpus + GetParam();
    std::vector<unsigned char> bytes;
    ASSERT_TRUE(FileIo::readFile(path, bytes)) << path;
    CWavData wav;
    std::string error;
    ASSERT_TRUE(Wav::parse(bytes.data(), bytes.size(), wav, &error)) << error;
    ASSERT_TRUE(Wav::isPlayable(wav));

    std::vector<int16_t> reference;
    ASSERT_TRUE(soxDecode(path, "", reference)) << "sox could not read " << path;
    EXPECT_EQ(gameSamples(wav), reference);

    // Resamplers differ in their filters, so the mixer's copy is held to
    // sox's within a signal-to-difference ratio rather than sample for sample.
    std::vector<int16_t> resampled;
    ASSERT_TRUE(soxDecode(path, "-c 2 -r 44100", resampled));
    const std::vector<int16_t> mixer = Wav::toMixerFormat(wav);
    ASSERT_NEAR(static_cast<double>(mixer.size()), static_cast<double>(resampled.size()), 4.0 * Mixer::kChannels);
    double signal = 0, difference = 0;
    for (size_t i = 0; i < std::min(mixer.size(), resampled.size()); ++i) {
        signal += static_cast<double>(resampled[i]) * resampled[i];
        const double d = static_cast<double>(mixer[i]) - resampled[i];
        difference += d * d;
    }
    const double ratioDb = 10 * std::log10(signal / std::max(difference, 1.0));
    RecordProperty("signal_to_difference_db", std::to_string(ratioDb));
    EXPECT_GT(ratioDb, kMinimumRatioDb);
}

INSTANTIATE_TEST_SUITE_P(Corpus, CorpusSounds,
                         ::testing::Values("ltris_click.wav", "ltris_leftright.wav", "ltris_nextlevel.wav",
                                           "sound_icons_percussion_10.wav", "sound_icons_cembalo_10.wav",
                                           "sox_cembalo_10_stereo_44100.wav", "sox_click_stereo_8bit_11025.wav"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             std::string name = info.param;
                             for (char& ch : name)
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return name;
                         });

}  // namespace
