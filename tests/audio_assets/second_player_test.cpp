// The modules are standard XM files, not ones only libxmp forgives: the
// independent player packaged by Debian (openmpt123) must render each one to
// a WAV file of the same length, with sound in it.
#include "pcm_stats.h"

#include "sound/wav_reader.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

constexpr const char* kPlayer = "/usr/bin/openmpt123";

// Asks the shell whether the player exists and is executable. If not, the test is skipped, not
// failed.
bool playerInstalled() {
    return std::system((std::string("test -x ") + kPlayer).c_str()) == 0;
}

class SecondPlayer : public ::testing::TestWithParam<const char*> {};

TEST_P(SecondPlayer, RendersModuleToAFileOfOneToThreeMinutes) {
    if (!playerInstalled()) GTEST_SKIP() << "openmpt123 is not installed (scripts/setup.sh installs it)";
    const std::string module = std::string(VELMORA_DATA_DIR) + "/music/" + GetParam() + ".xm";
    const std::string output = std::string(VELMORA_TEST_OUTPUT_DIR) + "/openmpt_" + GetParam() + ".wav";
    // Clears the result of an earlier run, so that a file found afterwards must come from this
    // one.
    std::remove(output.c_str());
    // Integer output is requested because the measurement below reads 16-bit samples. The quotes
    // keep paths with spaces in one piece.
    const std::string command = std::string(kPlayer) + " --batch --quiet --no-float --samplerate 44100 --force -o '" +
                                output + "' '" + module + "' > /dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;

    CWavData wav;
    std::string error;
    ASSERT_TRUE(Wav::readFile(output, wav, &error)) << "openmpt123 wrote no readable WAV file: " << error;
    // samplesFromBytes joins bytes in pairs, so any other sample width would yield meaningless
    // levels. That is why this stops the test.
    ASSERT_EQ(wav.bitsPerSample, 16);
    const AudioCheck::PcmStats stats = AudioCheck::measurePcm(AudioCheck::samplesFromBytes(wav.samples), wav.channels,
                                                              static_cast<int>(wav.samplesPerSecond));
    std::printf("%-7s openmpt123: %.1f s, rms %.1f dBFS, peak %.1f dBFS\n", GetParam(), stats.seconds,
                stats.rmsDbfs, stats.peakDbfs);
    EXPECT_GE(stats.seconds, 60.0);
    EXPECT_LE(stats.seconds, 180.0);
    // A looser floor than the libxmp test uses: it only shows that the piece is audible in this
    // player.
    EXPECT_GT(stats.rmsDbfs, -40.0);
    EXPECT_LT(stats.longestSilenceSec, 2.0);
    // Reached even when an EXPECT fails. A failed ASSERT returns earlier and leaves the file in
    // place.
    std::remove(output.c_str());
}

INSTANTIATE_TEST_SUITE_P(AllPieces, SecondPlayer,
                         ::testing::Values("menu", "game01", "game02", "game03", "game04"));

}  // namespace
