/*
 * Runs the simulator binary as a child process and judges it by its output and exit status alone.
 * Each test builds an argument string, hands it to a helper that goes through the shell, and looks
 * for fixed phrases in the captured text or compares two runs whole. Most runs send stderr to
 * /dev/null so that the comparisons see stdout only, while the error and replay tests merge it in
 * to read the messages. The tests expect 0 for success, 1 for input that fails and 2 for a bad
 * command line.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/wait.h>

namespace {

struct RunResult {
    std::string out;
    int status = -1;
};

// The arguments reach a shell unquoted, which is why callers can put redirections in them; a path
// with spaces would be split. A status of -1 means that the pipe could not be opened or the child
// did not exit normally, so it matches no status expected here.
RunResult run(const std::string& arguments) {
    RunResult result;
    const std::string command = std::string(VELMORA_SIM_PATH) + " " + arguments;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return result;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe)) result.out += buffer;
    // The loop above reads to end of output first, so the child cannot stay blocked on a full pipe
    // while pclose waits for it.
    const int status = pclose(pipe);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

const std::string kLevel = VELMORA_RULES_TEST_DATA "/level_61.txt";

TEST(VelmoraSim, PlaysA61CellLevelToItsEndTheSameWayTwice) {
    const RunResult first = run("--seed 1 " + kLevel + " 2>/dev/null");
    const RunResult second = run("--seed 1 " + kLevel + " 2>/dev/null");
    ASSERT_EQ(first.status, 0) << first.out;
    EXPECT_EQ(first.out, second.out);
    // Searching backwards from position 0 can only match at the very start, so this is a prefix
    // test.
    EXPECT_EQ(first.out.rfind("level_61.txt game 1: ", 0), 0u) << first.out;
    const bool ended = first.out.find(": won ") != std::string::npos || first.out.find(": lost ") != std::string::npos;
    EXPECT_TRUE(ended) << first.out;
    int moves = 0;
    const size_t at = first.out.find("moves ");
    ASSERT_NE(at, std::string::npos);
    // Skips the six characters of "moves " to reach the number; stoi stops at the first character
    // that is not a digit.
    moves = std::stoi(first.out.substr(at + 6));
    EXPECT_GT(moves, 5);
}

TEST(VelmoraSim, SeedsAndGamesChangeThePlayAndSummarise) {
    const RunResult one = run("--seed 1 --games 3 " + kLevel + " 2>/dev/null");
    ASSERT_EQ(one.status, 0);
    EXPECT_NE(one.out.find("level_61.txt game 3: "), std::string::npos) << one.out;
    EXPECT_NE(one.out.find("level_61.txt: won "), std::string::npos) << one.out;
    EXPECT_NE(one.out.find(" of 3 "), std::string::npos) << one.out;
    const RunResult other = run("--seed 2 --games 3 " + kLevel + " 2>/dev/null");
    EXPECT_NE(one.out, other.out);
}

TEST(VelmoraSim, FastModePrintsTheSameGames) {
    const RunResult stepped = run("--seed 4 --games 3 " + kLevel + " 2>/dev/null");
    const RunResult fast = run("--fast --seed 4 --games 3 " + kLevel + " 2>/dev/null");
    ASSERT_EQ(stepped.status, 0);
    ASSERT_EQ(fast.status, 0);
    EXPECT_EQ(stepped.out, fast.out);
}

TEST(VelmoraSim, BotOptionChoosesThePlayer) {
    const RunResult strong = run("--seed 1 --games 2 " + kLevel + " 2>/dev/null");
    const RunResult named = run("--bot strong --seed 1 --games 2 " + kLevel + " 2>/dev/null");
    EXPECT_EQ(strong.out, named.out);
    for (const char* bot : {"casual", "novice"}) {
        const RunResult other = run(std::string("--fast --bot ") + bot + " --seed 1 --games 2 " + kLevel + " 2>/dev/null");
        ASSERT_EQ(other.status, 0) << bot;
        EXPECT_NE(other.out.find("level_61.txt: won "), std::string::npos) << other.out;
        EXPECT_NE(other.out, strong.out) << bot;
    }
    EXPECT_EQ(run("--bot expert " + kLevel + " 2>&1").status, 2);
    // Here the level path stands where the bot's name belongs, and the answer must be the same 2
    // as for an unknown name.
    EXPECT_EQ(run("--bot " + kLevel + " 2>&1").status, 2);
}

TEST(VelmoraSim, AMissingLevelFileIsReportedByNameAndFailsTheRun) {
    const RunResult missing = run("--seed 1 /nonexistent/level404.txt 2>&1");
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.out.find("/nonexistent/level404.txt"), std::string::npos) << missing.out;
    const RunResult bad = run("--seed x " + kLevel + " 2>&1");
    EXPECT_EQ(bad.status, 2);
}

TEST(VelmoraSim, ReplayPrintsEachBoardAndFailsWhenABoardEndsOtherwise) {
    const std::string recorded = VELMORA_RULES_TEST_DATA "/replays/level1_won_then_level2.rec";
    const RunResult good = run("--replay " + recorded + " 2>&1");
    EXPECT_EQ(good.status, 0) << good.out;
    EXPECT_NE(good.out.find("board 1: level 1  score 799  won\n"), std::string::npos) << good.out;
    EXPECT_NE(good.out.find("final: score 835  unfinished\n"), std::string::npos) << good.out;

    // The same moves with a recorded end that the board does not reach.
    const std::string tampered = VELMORA_TEST_OUTPUT_DIR "/tampered.rec";
    // The directory is made first because the shell's redirection needs it. If no line matched,
    // sed would still succeed and copy the recording unchanged; the status check on the replay
    // below would then fail.
    ASSERT_EQ(std::system(("mkdir -p " VELMORA_TEST_OUTPUT_DIR " && sed 's/^end 799 won$/end 800 won/' " + recorded +
                           " > " + tampered).c_str()),
              0);
    const RunResult differs = run("--replay " + tampered + " 2>&1");
    EXPECT_EQ(differs.status, 1);
    EXPECT_NE(differs.out.find("board 1 ends otherwise than recorded: score 799, recorded 800"), std::string::npos)
        << differs.out;

    const RunResult notRecording = run("--replay " + kLevel + " 2>&1");
    EXPECT_EQ(notRecording.status, 1);
    EXPECT_NE(notRecording.out.find("line 1: not a recorded game"), std::string::npos) << notRecording.out;
    EXPECT_EQ(run("--replay 2>&1").status, 2);
    EXPECT_EQ(run("--replay " + recorded + " " + kLevel + " 2>&1").status, 2);
}

}  // namespace
