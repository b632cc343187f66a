#include "app/startup/command_line.h"

#include <cstring>

#include "build_settings.h"

namespace {
constexpr const char* kDataOption = "--data-dir";
}  // namespace

CommandLine CommandLine::parse(int argc, const char* const* argv) {
    CommandLine line;
    auto refuse = [&line](const std::string& why) {
        line.action = Action::Refuse;
        line.problem = why;
        return line;
    };
    for (int i = 1; i < argc; ++i) {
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
            line.fullScreen = false;
        } else if (argument == kDataOption) {
            if (i + 1 >= argc || argv[i + 1] == nullptr || argv[i + 1][0] == '\0')
                return refuse(std::string(kDataOption) + " needs a folder");
            line.dataFolder = argv[++i];
        } else if (argument.rfind(std::string(kDataOption) + "=", 0) == 0) {
            line.dataFolder = argument.substr(std::strlen(kDataOption) + 1);
            if (line.dataFolder.empty()) return refuse(std::string(kDataOption) + " needs a folder");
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
           "  -h, --help       show this help and exit\n"
           "      --version    show the version and exit\n"
           "\n"
           "Settings are kept in $XDG_CONFIG_HOME/velmora, the kept game and the score\n"
           "table in $XDG_DATA_HOME/velmora and the log in $XDG_STATE_HOME/velmora;\n"
           "a copy run from its own build or unpacked folder keeps them beside its data.\n";
}

std::string CommandLine::versionLine() { return std::string("velmora ") + BuildSettings::kVersion; }
