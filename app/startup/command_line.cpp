/*
 * Turns the arguments into a CommandLine, reading from left to right and stopping at the first
 * request for help or the version, or at the first argument it must refuse. So "--help --bogus"
 * shows the help, while "--bogus --help" is refused. When an option is repeated, the last one
 * counts.
 */
#include "app/startup/command_line.h"

#include "build_settings.h"

namespace {
constexpr const char* kDataOption = "--data-dir";
constexpr const char* kRecordOption = "--record";

// An option with a value, as "--name VALUE" or "--name=VALUE". Returns false
// when argument is not this option; a missing or empty value leaves out empty.
bool valueOption(const char* name, const std::string& argument, int& i, int argc, const char* const* argv,
                 std::string& out) {
    if (argument == name) {
        // Advancing i, which is the loop index of parse, keeps the value from being read as an
        // option of its own. The next argument is taken whatever it looks like.
        out = i + 1 < argc && argv[i + 1] != nullptr ? argv[++i] : "";
        return true;
    }
    // With "=" in the prefix, "--recorder=x" does not pass for "--record". Only the first "="
    // separates: "--record=a=b" gives "a=b".
    const std::string prefix = std::string(name) + "=";
    if (argument.rfind(prefix, 0) != 0) return false;
    out = argument.substr(prefix.size());
    return true;
}
}  // namespace

CommandLine CommandLine::parse(int argc, const char* const* argv) {
    CommandLine line;
    // Returns a copy of line, which still holds the options read before the refused one.
    auto refuse = [&line](const std::string& why) {
        line.action = Action::Refuse;
        line.problem = why;
        return line;
    };
    for (int i = 1; i < argc; ++i) {
        // A null argument becomes an empty one, which matches no option and is refused as unknown.
        const std::string argument = argv[i] ? argv[i] : "";
        if (argument == "--help" || argument == "-h") {
            line.action = Action::ShowHelp;
            return line;
        }
        if (argument == "--version") {
            line.action = Action::ShowVersion;
            return line;
        }
        if (argument == "--fullscreen") {
            line.fullScreen = true;
        } else if (argument == "--windowed") {
            // Not the same as leaving it unset: false overrides a kept full-screen setting, unset
            // lets that setting stand.
            line.fullScreen = false;
        } else if (valueOption(kDataOption, argument, i, argc, argv, line.dataFolder)) {
            if (line.dataFolder.empty()) return refuse(std::string(kDataOption) + " needs a folder");
        } else if (valueOption(kRecordOption, argument, i, argc, argv, line.recordFile)) {
            if (line.recordFile.empty()) return refuse(std::string(kRecordOption) + " needs a file");
        } else {
            return refuse("unknown option '" + argument + "'");
        }
    }
    return line;
}

std::string CommandLine::usage(const std::string& programName) {
    return "Usage: " + programName +
           " [OPTION]...\n"
           "A ball puzzle on a hexagon board: move balls into lines of three or more\n"
           "of one colour to clean every cell of the level.\n"
           "\n"
           "  --fullscreen     start in full screen\n"
           "  --windowed       start in a window\n"
           "  --data-dir=DIR   read the game's data from DIR (also VELMORA_DATA_DIR)\n"
           "  --record=FILE    write every board played to FILE, to be replayed with\n"
           "                   velmora-sim --replay FILE\n"
           "  -h, --help       show this help and exit\n"
           "      --version    show the version and exit\n"
           "\n"
           "Settings are kept in $XDG_CONFIG_HOME/velmora, the kept game and the score\n"
           "table in $XDG_DATA_HOME/velmora and the log in $XDG_STATE_HOME/velmora;\n"
           "a copy run from its own build or unpacked folder keeps them beside its data.\n";
}

std::string CommandLine::versionLine() { return std::string("velmora ") + BuildSettings::kVersion; }
