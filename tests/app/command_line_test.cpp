/*
 * Checks how the words of a command line become an action, a set of option values and, for a
 * refused line, a problem text. Each test hands its words to the local parse helper, which puts a
 * program name in front, calls CommandLine::parse and gives back the result for its fields to be
 * compared. The tables hold one command line a row, and nothing is shared between rows or tests.
 */
#include "app/startup/command_line.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "build_settings.h"

namespace {

// The list is taken by value so that the program name can go in front without changing the
// caller's copy. One word such as "--bogus" becomes a count of 2, and an empty list a count of 1.
// Unlike the array main receives, this one has no null pointer after the last word, so the parser
// has to stop at the count.
CommandLine parse(std::vector<const char*> arguments) {
    arguments.insert(arguments.begin(), "velmora");
    return CommandLine::parse(static_cast<int>(arguments.size()), arguments.data());
}

TEST(CommandLineTest, OptionsAreReadAsLinuxProgramsReadThem) {
    using Action = CommandLine::Action;
    struct Case {
        std::vector<const char*> arguments;
        Action action;
        std::optional<bool> fullScreen;
        std::string dataFolder;
    };
    // An empty fullScreen means that neither option was given, which differs from false for
    // "--windowed". In the row "--windowed", "-x" the value stays false although the line is
    // refused, so what was read before the bad word is kept. In the row "-h", "--bogus" help wins
    // over the unknown word after it.
    const Case cases[] = {
        {{}, Action::Run, std::nullopt, ""},
        {{"--fullscreen"}, Action::Run, true, ""},
        {{"--windowed"}, Action::Run, false, ""},
        {{"--fullscreen", "--windowed"}, Action::Run, false, ""},  // the last one counts
        {{"--data-dir", "/srv/velmora"}, Action::Run, std::nullopt, "/srv/velmora"},
        {{"--data-dir=/srv/velmora", "--windowed"}, Action::Run, false, "/srv/velmora"},
        {{"--help"}, Action::ShowHelp, std::nullopt, ""},
        {{"-h", "--bogus"}, Action::ShowHelp, std::nullopt, ""},
        {{"--version"}, Action::ShowVersion, std::nullopt, ""},
        {{"--bogus"}, Action::Refuse, std::nullopt, ""},
        {{"fullscreen"}, Action::Refuse, std::nullopt, ""},
        {{"--windowed", "-x"}, Action::Refuse, false, ""},
        {{"--data-dir"}, Action::Refuse, std::nullopt, ""},
        {{"--data-dir="}, Action::Refuse, std::nullopt, ""},
    };
    for (const Case& c : cases) {
        const CommandLine line = parse(c.arguments);
        std::string shown;
        for (const char* argument : c.arguments) shown += std::string(argument) + " ";
        EXPECT_EQ(line.action, c.action) << shown;
        EXPECT_EQ(line.fullScreen, c.fullScreen) << shown;
        EXPECT_EQ(line.dataFolder, c.dataFolder) << shown;
        // The problem text must be filled exactly when the line is refused; help and version leave
        // it empty too.
        EXPECT_EQ(line.problem.empty(), c.action != Action::Refuse) << shown;
    }
}

TEST(CommandLineTest, RecordTakesAFileInEitherSpelling) {
    const struct {
        std::vector<const char*> arguments;
        bool accepted;
        std::string recordFile;
    } cases[] = {
        {{"--record", "game.rec"}, true, "game.rec"},
        {{"--record=/tmp/a b.rec", "--windowed"}, true, "/tmp/a b.rec"},
        {{"--data-dir", "/d", "--record", "--fullscreen"}, true, "--fullscreen"},  // the next word is the file
        {{"--record"}, false, ""},
        {{"--record="}, false, ""},
        {{"--record", ""}, false, ""},
    };
    for (const auto& c : cases) {
        const CommandLine line = parse(c.arguments);
        EXPECT_EQ(line.action == CommandLine::Action::Run, c.accepted) << c.arguments[0];
        EXPECT_EQ(line.recordFile, c.recordFile) << c.arguments[0];
        // A refused row must name the option in its problem. An empty word after "--record" counts
        // the same as no word at all.
        if (!c.accepted) {
            EXPECT_NE(line.problem.find("--record"), std::string::npos) << line.problem;
        }
    }
}

TEST(CommandLineTest, RefusalNamesTheOption) {
    EXPECT_NE(parse({"--bogus"}).problem.find("--bogus"), std::string::npos);
}

TEST(CommandLineTest, VersionAndUsageSayWhatTheyShould) {
    EXPECT_EQ(CommandLine::versionLine(), std::string("velmora ") + BuildSettings::kVersion);
    const std::string usage = CommandLine::usage("velmora");
    for (const char* option : {"--fullscreen", "--windowed", "--data-dir", "--record", "--help", "--version"})
        EXPECT_NE(usage.find(option), std::string::npos) << option;
}

}  // namespace
