// The resource pack: the input becomes an archive file, which is opened and
// every entry its index lists is read and deciphered.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "build_settings.h"
#include "files/paths.h"
#include "files/resource_pack.h"

namespace {

std::string g_scratchFolder;

void removeScratchFolder() {
    std::remove((g_scratchFolder + "/data.pk").c_str());
    rmdir(g_scratchFolder.c_str());
}

// A folder of this process's own, removed again when the fuzzer exits.
const std::string& scratchFolder() {
    if (g_scratchFolder.empty()) {
        char pattern[] = "/tmp/velmora-fuzz-pack-XXXXXX";
        if (!mkdtemp(pattern)) std::abort();
        g_scratchFolder = pattern;
        std::atexit(removeScratchFolder);
    }
    return g_scratchFolder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Loose files are looked up beside the archive; keep that lookup inside
    // an empty folder of our own.
    Paths::setRootDirectory(scratchFolder());
    const std::string archive = scratchFolder() + "/data.pk";
    std::FILE* file = std::fopen(archive.c_str(), "wb");
    if (!file) return 0;
    std::fwrite(data, 1, size, file);
    std::fclose(file);

    CResourcePack pack;
    pack.setKey(BuildSettings::kPackKey);
    if (!pack.open(archive)) return 0;
    for (const std::string& name : pack.names()) {
        // Only names the index really holds: anything else would be read
        // from disk, which is not what this target is about.
        if (pack.findEntry(name) < 0) continue;
        pack.getFile(name);
    }
    return 0;
}
