// velmora-pack: the game's resource archive tool.
//
//   velmora-pack create [--plain] <archive> <root-folder> <subfolder>...
//   velmora-pack list <archive>
//   velmora-pack extract <archive> <name> [output-file]
//
// create stores every file under each subfolder, named relative to the root
// ("mui/font.tga"), enciphered with the game's pack key unless --plain.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "archive_writer.h"
#include "build_settings.h"
#include "files/file_io.h"
#include "files/resource_pack.h"

namespace {

int usage() {
    std::fprintf(stderr,
                 "usage: velmora-pack create [--plain] <archive> <root-folder> <subfolder>...\n"
                 "       velmora-pack list <archive>\n"
                 "       velmora-pack extract <archive> <name> [output-file]\n");
    return 2;
}

int create(std::vector<std::string> args) {
    bool plain = false;
    for (auto it = args.begin(); it != args.end();) {
        if (*it == "--plain") {
            plain = true;
            it = args.erase(it);
        } else {
            ++it;
        }
    }
    if (args.size() < 3) return usage();
    const std::string& archive = args[0];
    const std::filesystem::path root = args[1];

    CArchiveWriter writer(plain ? std::string() : std::string(BuildSettings::kPackKey));
    writer.exclude(archive);
    for (size_t i = 2; i < args.size(); ++i) {
        // A data folder no generator has made yet is left out, not fatal: the
        // game reads whatever the archive lacks from loose files anyway.
        if (!std::filesystem::is_directory(root / args[i])) {
            std::fprintf(stderr, "velmora-pack: warning: no folder %s, skipped\n", (root / args[i]).c_str());
            continue;
        }
        if (!writer.addFolder(root, args[i])) {
            std::fprintf(stderr, "velmora-pack: %s\n", writer.error().c_str());
            return 1;
        }
    }
    const std::filesystem::path parent = std::filesystem::path(archive).parent_path();
    std::error_code error;
    if (!parent.empty()) std::filesystem::create_directories(parent, error);
    if (!FileIo::writeFileAtomically(archive, writer.bytes())) {
        std::fprintf(stderr, "velmora-pack: cannot write %s\n", archive.c_str());
        return 1;
    }
    std::printf("velmora-pack: %zu entries in %s\n", writer.entryCount(), archive.c_str());
    return 0;
}

bool openArchive(CResourcePack& pack, const std::string& archive) {
    pack.setKey(BuildSettings::kPackKey);
    if (pack.open(archive)) return true;
    std::fprintf(stderr, "velmora-pack: %s is not a readable archive\n", archive.c_str());
    return false;
}

int list(const std::vector<std::string>& args) {
    if (args.size() != 1) return usage();
    CResourcePack pack;
    if (!openArchive(pack, args[0])) return 1;
    for (size_t i = 0; i < pack.names().size(); ++i) {
        const CResourcePack::Entry& entry = pack.entries()[i];
        std::printf("%10u %c %s\n", entry.size, entry.flag == 'y' ? 'y' : 'n', pack.names()[i].c_str());
    }
    return 0;
}

int extract(const std::vector<std::string>& args) {
    if (args.size() != 2 && args.size() != 3) return usage();
    CResourcePack pack;
    if (!openArchive(pack, args[0])) return 1;
    // Only archive entries: a loose file of the same name is not what was asked.
    if (pack.findEntry(args[1]) < 0) {
        std::fprintf(stderr, "velmora-pack: no entry %s in %s\n", args[1].c_str(), args[0].c_str());
        return 1;
    }
    const CFileBlock block = pack.getFile(args[1]);
    if (block.missing) {
        std::fprintf(stderr, "velmora-pack: cannot read entry %s\n", args[1].c_str());
        return 1;
    }
    const std::string bytes(reinterpret_cast<const char*>(block.bytes()), block.size());
    if (args.size() == 3) {
        if (!FileIo::writeFileAtomically(args[2], bytes)) {
            std::fprintf(stderr, "velmora-pack: cannot write %s\n", args[2].c_str());
            return 1;
        }
        return 0;
    }
    return std::fwrite(bytes.data(), 1, bytes.size(), stdout) == bytes.size() ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return usage();
    const std::string command = argv[1];
    const std::vector<std::string> args(argv + 2, argv + argc);
    if (command == "create") return create(args);
    if (command == "list") return list(args);
    if (command == "extract") return extract(args);
    return usage();
}
