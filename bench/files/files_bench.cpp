// What reading the game's files costs: one archive entry (open, seek, read,
// decipher), a scrambled saved game of a few kilobytes, and a help-book sized
// XML document.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "files/property_file.h"
#include "files/resource_pack.h"
#include "files/xml.h"

namespace {

const std::string kKey = "Vx7#Lm2@qR9!tB4$wN6&zK1*pH3%";

// Writes the least significant byte first by shifting, so the result is the same on any host byte
// order: 100 becomes the bytes 100, 0, 0, 0.
std::string u32(uint32_t value) {
    std::string bytes(4, '\0');
    for (int i = 0; i < 4; ++i) bytes[i] = static_cast<char>((value >> (8 * i)) & 0xff);
    return bytes;
}

std::string benchFile(const char* name) {
    return (std::filesystem::temp_directory_path() / name).string();
}

void BM_PackEntryRead(benchmark::State& state) {
    const size_t entrySize = static_cast<size_t>(state.range(0));
    // The archive is a two-byte mark and the entry count, then for each entry the name length,
    // name, data size, one flag byte and the data. The count must match the loop below.
    std::string archive = "LB" + u32(100);
    for (int i = 0; i < 100; ++i) {
        const std::string name = "levels/level" + std::to_string(1000 + i) + ".txt";
        archive += u32(static_cast<uint32_t>(name.size())) + name + u32(static_cast<uint32_t>(entrySize)) + "y" +
                   std::string(entrySize, 'x');
    }
    const std::string path = benchFile("velmora_bench.pk");
    std::FILE* file = std::fopen(path.c_str(), "wb");
    std::fwrite(archive.data(), 1, archive.size(), file);
    // Closing flushes the buffered bytes, so the pack opens a complete archive.
    std::fclose(file);

    CResourcePack pack;
    pack.setKey(kKey);
    // Opened before the timed loop, so the measurement covers getFile and the release of its
    // block, not this call.
    pack.open(path);
    for (auto _ : state) {
        CFileBlock block = pack.getFile("LEVELS/level1099.txt");  // the last entry: a full index scan
        benchmark::DoNotOptimize(block.data.data());
    }
    // Counts entry data alone; names and size fields are left out of the throughput.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * entrySize));
    std::remove(path.c_str());
}
// The larger run holds 100 entries of 262144 bytes, about 25 MiB, in memory and in the temporary
// file.
BENCHMARK(BM_PackEntryRead)->Arg(1024)->Arg(256 * 1024);

void BM_ScrambledSavedGameLoad(benchmark::State& state) {
    CPropertyFile saved;
    for (int i = 0; i < 100; ++i) saved.setString("field.key" + std::to_string(i), "0 -1 3 4 13 2 1 0 -1 -1 ");
    // Scrambled once, outside the timing; parse below must get the same key and number to read it
    // back.
    const std::string scrambled = CPropertyFile::scramble(saved.serialize(), "Sav#Game!Key", 12);
    for (auto _ : state) {
        // A new object each pass keeps values of the previous parse out; its construction and
        // destruction are timed too.
        CPropertyFile file;
        file.parse(reinterpret_cast<const unsigned char*>(scrambled.data()), scrambled.size(), true,
                   "Sav#Game!Key", 12);
        benchmark::DoNotOptimize(file.values().size());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * scrambled.size()));
}
BENCHMARK(BM_ScrambledSavedGameLoad);

void BM_HelpBookParse(benchmark::State& state) {
    // Builds 20 pages of 10 lines, 200 text elements in all, with y running from 0 to 360 on each
    // page.
    std::string document = "<?xml version=\"1.0\"?><!-- help --><help>";
    for (int page = 0; page < 20; ++page) {
        document += "<page title=\"Page " + std::to_string(page) + "\" image=\"mui/help.png\">";
        for (int line = 0; line < 10; ++line) {
            document += "<text x=\"20\" y=\"" + std::to_string(40 * line) + "\">Line up three balls of a colour.</text>";
        }
        document += "</page>";
    }
    document += "</help>";
    for (auto _ : state) {
        Xml::CXmlNode root;
        root.parseDocument(document.data(), document.size());
        benchmark::DoNotOptimize(root.children().size());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * document.size()));
}
BENCHMARK(BM_HelpBookParse);

}  // namespace

BENCHMARK_MAIN();
