// The program's command line, read as Linux programs read theirs: --help,
// --version, a window mode for this start, the data folder and a file to
// record the game in.
#pragma once

#include <optional>
#include <string>

struct CommandLine {
    enum class Action { Run, ShowHelp, ShowVersion, Refuse };

    Action action = Action::Run;
    // Set by --fullscreen or --windowed, in place of the kept setting (which
    // then records the mode the game ends in, as after the options' switch).
    std::optional<bool> fullScreen;
    // --data-dir DIR or --data-dir=DIR.
    std::string dataFolder;
    // --record FILE or --record=FILE: where the boards played are recorded.
    std::string recordFile;
    // Why the line was refused (Action::Refuse).
    std::string problem;

    static CommandLine parse(int argc, const char* const* argv);
    // The text of --help, for the program called programName.
    static std::string usage(const std::string& programName);
    // "velmora 1.0.0".
    static std::string versionLine();
};
