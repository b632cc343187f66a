/*
 * Checks how CResourcePack reads an archive, finds entries by name, deciphers them and falls back
 * to loose files under the root directory. Tests build archives in memory with archiveBytes, write
 * them to a scratch folder and open them by relative name, which keeps the expected layout
 * independent of the reader. Requests then return a CFileBlock whose contents, offset and flags
 * are compared. Damaged archives run through one parameterized test, and the end of the file
 * covers the cipher alone and the owner that makes the main pack reachable.
 */
#include "files/resource_pack.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "files/paths.h"
#include "scratch_dir.h"

namespace {

// A flag of 'y' marks data stored enciphered and 'n' data stored plain. The helper does not
// encipher anything itself, so a 'y' entry must be given bytes that already are.
struct ArchiveEntry {
    std::string name;
    std::string data;
    char flag = 'n';
};

// Writes the low byte first whatever the machine's byte order: 1000 becomes E8 03 00 00.
std::string u32(uint32_t value) {
    std::string bytes(4, '\0');
    for (int i = 0; i < 4; ++i) bytes[i] = static_cast<char>((value >> (8 * i)) & 0xff);
    return bytes;
}

// Lays out an archive byte for byte, independently of the packing tool.
std::string archiveBytes(const std::vector<ArchiveEntry>& entries) {
    // After the two magic bytes and the count, an entry is name length, name, data length, flag
    // and data. An archive with just "a.txt" holding "packed" takes 2 + 4 + 4 + 5 + 4 + 1 + 6 = 26
    // bytes.
    std::string bytes = "LB" + u32(static_cast<uint32_t>(entries.size()));
    for (const ArchiveEntry& entry : entries) {
        bytes += u32(static_cast<uint32_t>(entry.name.size())) + entry.name;
        bytes += u32(static_cast<uint32_t>(entry.data.size())) + entry.flag + entry.data;
    }
    return bytes;
}

// The size is passed along, so zero bytes in the data do not cut the string short.
std::string asString(const CFileBlock& block) {
    return std::string(reinterpret_cast<const char*>(block.bytes()), block.size());
}

// Applying the cipher twice restores the data, so decipher also serves to encipher. The string is
// taken by value and the caller's text stays plain.
std::string enciphered(std::string data, const std::string& key) {
    CResourcePack::decipher(reinterpret_cast<unsigned char*>(&data[0]), data.size(), key);
    return data;
}

const std::string kKey = "Vx7#Lm2@qR9!tB4$wN6&zK1*pH3%";

// Gives a test its own pack, with no archive open and no key set, and a root in a scratch folder
// so archive and loose files resolve to the same place.
class ResourcePackTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = scratchDir();
        Paths::setRootDirectory(dir.string());
    }
    void TearDown() override { Paths::setRootDirectory(""); }

    // Hands back the result of open and leaves the verdict to the test, since some archives are
    // meant to be refused.
    bool openArchive(const std::string& bytes) {
        writeBytes(dir / "data" / "data.pk", bytes);
        return pack.open("data/data.pk");
    }

    std::filesystem::path dir;
    CResourcePack pack;
};

TEST_F(ResourcePackTest, EntryStoredWithCapitalsAndBackslashesIsFoundByLowerCaseSlashedName) {
    ASSERT_TRUE(openArchive(archiveBytes({{"MUI\\Font.TGA", "font bytes"}})));
    // Opening lowers the case of stored names but keeps their backslashes. The separators are
    // bridged when a request is matched.
    EXPECT_EQ(pack.names(), std::vector<std::string>{"mui\\font.tga"});
    for (const char* request : {"mui/font.tga", "MUI/FONT.TGA", "mui\\font.tga"}) {
        const CFileBlock block = pack.getFile(request);
        EXPECT_TRUE(block.ok()) << request;
        EXPECT_EQ(asString(block), "font bytes") << request;
        // The data starts after magic, count, name length, 12 bytes of name, data length and flag,
        // at offset 27.
        EXPECT_EQ(block.offset, 2u + 4u + 4u + 12u + 4u + 1u) << request;
    }
}

// A request matches when its separators are all of one kind, whichever kind the archive uses. A
// mixed one misses the entry, and the loose lookup then finds the file on disk.
TEST_F(ResourcePackTest, RequestMixingSeparatorsMatchesNeitherForm) {
    ASSERT_TRUE(openArchive(archiveBytes({{"dat/hints/hints.xml", "packed"}})));
    writeBytes(dir / "dat" / "hints" / "hints.xml", "loose");
    EXPECT_EQ(asString(pack.getFile("dat\\hints\\hints.xml")), "packed");
    EXPECT_EQ(asString(pack.getFile("dat/hints\\hints.xml")), "loose");
}

// Both names become equal once lowered, so the order in the archive decides.
TEST_F(ResourcePackTest, FirstMatchingEntryWins) {
    ASSERT_TRUE(openArchive(archiveBytes({{"a.txt", "first"}, {"A.TXT", "second"}})));
    EXPECT_EQ(asString(pack.getFile("a.txt")), "first");
}

TEST_F(ResourcePackTest, EncipheredEntryIsReturnedDeciphered) {
    pack.setKey(kKey);
    ASSERT_TRUE(openArchive(archiveBytes({{"levels/level001.txt", enciphered("Hello, pack!", kKey), 'y'},
                                          {"plain.txt", "as stored", 'n'}})));
    const CFileBlock block = pack.getFile("levels/level001.txt");
    EXPECT_EQ(asString(block), "Hello, pack!");
    // The flag still tells how the entry was stored, although the bytes in the block are plain by
    // now.
    EXPECT_EQ(block.flag, 'y');
    EXPECT_EQ(asString(pack.getFile("plain.txt")), "as stored");
}

// The flag alone is not an error: with no key to apply, the bytes pass through unchanged.
TEST_F(ResourcePackTest, WithEmptyKeyEncipheredEntriesAreReturnedAsStored) {
    ASSERT_TRUE(openArchive(archiveBytes({{"x.bin", "\x01\x02stored", 'y'}})));
    EXPECT_EQ(asString(pack.getFile("x.bin")), "\x01\x02stored");
}

TEST_F(ResourcePackTest, NothingIsCachedBetweenRequests) {
    ASSERT_TRUE(openArchive(archiveBytes({{"a.txt", "one"}})));
    EXPECT_EQ(asString(pack.getFile("a.txt")), "one");
    // "one" and "two" have the same length, so what open learned about the entry still fits the
    // rewritten archive and just the data differs.
    writeBytes(dir / "data" / "data.pk", archiveBytes({{"a.txt", "two"}}));
    EXPECT_EQ(asString(pack.getFile("a.txt")), "two");
}

TEST_F(ResourcePackTest, NameNotInArchiveIsReadAsLowerCaseLooseFile) {
    ASSERT_TRUE(openArchive(archiveBytes({{"a.txt", "packed"}})));
    writeBytes(dir / "levels" / "level007.txt", "loose level");
    const CFileBlock block = pack.getFile("LEVELS/Level007.TXT");
    EXPECT_TRUE(block.ok());
    EXPECT_EQ(asString(block), "loose level");
    // A loose file has no place in an archive, so its block reports offset 0 and the flag for
    // plain data.
    EXPECT_EQ(block.offset, 0u);
    EXPECT_EQ(block.flag, 'n');
    EXPECT_EQ(asString(pack.getFile("levels\\level007.txt")), "loose level");
}

// The missing mark, not the size, separates this block from that of a file that exists but is
// empty.
TEST_F(ResourcePackTest, NameNeitherInArchiveNorOnDiskGivesEmptyMissingBlock) {
    const CFileBlock block = pack.getFile("mui/nothing.tga");
    EXPECT_TRUE(block.missing);
    EXPECT_FALSE(block.ok());
    EXPECT_EQ(block.size(), 0u);
}

TEST_F(ResourcePackTest, EmptyLooseFileIsPresentButEmpty) {
    writeBytes(dir / "empty.txt", "");
    const CFileBlock block = pack.getFile("empty.txt");
    EXPECT_TRUE(block.ok());
    EXPECT_EQ(block.size(), 0u);
}

TEST_F(ResourcePackTest, MissingArchiveFailsAndServesLooseFiles) {
    writeBytes(dir / "a.txt", "loose");
    EXPECT_FALSE(pack.open("data/data.pk"));
    EXPECT_EQ(asString(pack.getFile("a.txt")), "loose");
}

// This is the longest name allowed. The refused archives include one with 100 bytes.
TEST_F(ResourcePackTest, NameOfNinetyNineBytesIsAccepted) {
    const std::string name(99, 'n');
    ASSERT_TRUE(openArchive(archiveBytes({{name, "long"}})));
    EXPECT_EQ(asString(pack.getFile(name)), "long");
}

TEST_F(ResourcePackTest, EmptyEntryAndEmptyArchiveAreValid) {
    ASSERT_TRUE(openArchive(archiveBytes({{"empty.bin", ""}, {"b.txt", "b"}})));
    const CFileBlock empty = pack.getFile("empty.bin");
    EXPECT_TRUE(empty.ok());
    EXPECT_EQ(empty.size(), 0u);
    // Finding the entry behind the empty one shows that a data length of zero does not upset the
    // walk through the archive.
    EXPECT_EQ(asString(pack.getFile("b.txt")), "b");
    EXPECT_TRUE(openArchive(archiveBytes({})));
    EXPECT_TRUE(pack.names().empty());
}

struct HostileArchive {
    const char* what;
    std::string bytes;
};

// Lets the test framework print a parameter by its description and not as raw bytes. It must stay
// in the namespace of HostileArchive to be found.
void PrintTo(const HostileArchive& archive, std::ostream* out) { *out << archive.what; }

class HostileArchiveTest : public ResourcePackTest, public ::testing::WithParamInterface<HostileArchive> {};

// Every damaged archive is refused as a whole, after a good one was open: no
// entry of either archive is served, the loose file is.
TEST_P(HostileArchiveTest, IsRefusedAsAWholeAndLooseFilesServe) {
    ASSERT_TRUE(openArchive(archiveBytes({{"a.txt", "from the good archive"}})));
    writeBytes(dir / "a.txt", "loose");
    writeBytes(dir / "data" / "data.pk", GetParam().bytes);
    EXPECT_FALSE(pack.open("data/data.pk"));
    EXPECT_TRUE(pack.names().empty());
    EXPECT_EQ(asString(pack.getFile("a.txt")), "loose");
}

// Entries start at byte 6, behind magic and count, so substr(6) can be given a false count. The
// first name covers bytes 10 to 14 and its data length 15 to 18. Cutting at 12 therefore leaves
// "a." of the name, and cutting at 19 ends just before the flag.
const std::string kGood = archiveBytes({{"a.txt", "packed"}, {"b.txt", "second"}});

INSTANTIATE_TEST_SUITE_P(
    Archives, HostileArchiveTest,
    ::testing::Values(
        HostileArchive{"name of 100 bytes", archiveBytes({{std::string(100, 'n'), "x"}})},
        HostileArchive{"name length 4 GB", "LB" + u32(1) + u32(0xffffffffu) + "a.txt"},
        HostileArchive{"count past the end", "LB" + u32(3) + kGood.substr(6)},
        HostileArchive{"count of 4 billion", "LB" + u32(0xffffffffu)},
        HostileArchive{"size past the end", "LB" + u32(1) + u32(5) + "a.txt" + u32(1000) + "n" + "short"},
        HostileArchive{"size of 4 GB", "LB" + u32(1) + u32(5) + "a.txt" + u32(0xffffffffu) + "n"},
        HostileArchive{"cut inside a name", kGood.substr(0, 12)},
        HostileArchive{"cut before the flag", kGood.substr(0, 19)},
        HostileArchive{"cut inside the last entry", kGood.substr(0, kGood.size() - 1)},
        HostileArchive{"cut inside the count", "LB\x01"}),
    [](const ::testing::TestParamInfo<HostileArchive>& info) {
        // Test names may hold letters, digits and underscores, so "name of 100 bytes" becomes
        // "name_of_100_bytes". Descriptions must still differ after this change.
        std::string name = info.param.what;
        for (char& c : name) {
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        }
        return name;
    });

// A file without the right magic is turned away before the open archive is given up. That differs
// from a damaged archive with the right magic, which costs the pack both.
TEST_F(ResourcePackTest, WrongMagicIsRefusedAndKeepsTheArchiveAlreadyOpen) {
    ASSERT_TRUE(openArchive(archiveBytes({{"a.txt", "packed"}})));
    writeBytes(dir / "other.pk", "PK\x03\x04 not ours");
    EXPECT_FALSE(pack.open("other.pk"));
    EXPECT_EQ(asString(pack.getFile("a.txt")), "packed");
    // The file does not exist at this point. The next attempt finds it with no bytes in it, and
    // neither disturbs the open archive.
    EXPECT_FALSE(pack.open("empty.pk"));
    writeBytes(dir / "empty.pk", "");
    EXPECT_FALSE(pack.open("empty.pk"));
    EXPECT_EQ(asString(pack.getFile("a.txt")), "packed");
}

TEST(DecipherTest, MatchesHandComputedMasks) {
    struct Case {
        std::string key;
        std::vector<unsigned char> expected;  // deciphered zero bytes: the mask itself
    };
    const Case cases[] = {
        {"abc", {3, 1, 2, 3, 1, 2}},
        // key bytes of 128 and above count as negative numbers
        {std::string("\x80\x01\x02", 3), {129, 129, 3, 129, 129, 3}},
        // both passes pick the same bytes, so the masks cancel
        {"ab", {0, 0, 0, 0, 0, 0}},
        {"", {0, 0, 0, 0, 0, 0}},
        {"z", {0, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        // Six zero bytes span two rounds of a three-byte key, so the step back to the start of the
        // key is covered too.
        std::vector<unsigned char> data(6, 0);
        CResourcePack::decipher(data.data(), data.size(), c.key);
        EXPECT_EQ(data, c.expected) << c.key;
    }
}

// Fixed results catch a wrong mask that a double application would hide. "H" is 72 and comes out
// as 65, a mask of 9.
TEST(DecipherTest, TwentyEightByteKeyGivesTheKnownBytes) {
    std::string data = "Hello, pack!";
    CResourcePack::decipher(reinterpret_cast<unsigned char*>(&data[0]), data.size(), kKey);
    const std::vector<unsigned char> expected = {65, 102, 99, 105, 109, 42, 15, 115, 111, 127, 101, 38};
    EXPECT_EQ(std::vector<unsigned char>(data.begin(), data.end()), expected);
}

TEST(DecipherTest, TwiceGivesBackTheStoredBytes) {
    const std::string stored = "The quick brown fox \x01\xff jumps";
    std::string data = stored;
    auto* bytes = reinterpret_cast<unsigned char*>(&data[0]);
    CResourcePack::decipher(bytes, data.size(), kKey);
    // Without this check a cipher that did nothing would pass.
    EXPECT_NE(data, stored);
    CResourcePack::decipher(bytes, data.size(), kKey);
    EXPECT_EQ(data, stored);
}

// The main pack is reached only while its owner holds it: the accessor
// follows the owner, and nothing is made on first use.
TEST(MainPackOwnerTest, AccessorReachesThePackItsOwnerHolds) {
    {
        CMainPack owner;
        owner->setKey("k");
        EXPECT_EQ(&mainPack(), &owner.object());
        EXPECT_EQ(mainPack().key(), "k");
    }
    // Created after the inner block has ended the first owner, because two owners at once stop the
    // program.
    CMainPack next;
    EXPECT_EQ(&mainPack(), &next.object());
    EXPECT_EQ(mainPack().key(), "") << "a new owner's pack, not the old one's";
}

// Without an owner (or with two) the program stops with a line that says so,
// instead of reading a pack that is gone or quietly making another.
TEST(MainPackOwnerDeathTest, UseWithoutOneOwnerFailsLoudly) {
    struct Case {
        const char* when;
        std::function<void()> use;
        const char* message;
    };
    const Case cases[] = {
        {"before any owner", [] { mainPack(); }, "main resource pack: used while no owner holds it"},
        {"after its owner is gone",
         [] {
             { CMainPack owner; }
             mainPack();
         },
         "main resource pack: used while no owner holds it"},
        {"two owners at once",
         [] {
             CMainPack first;
             CMainPack second;
         },
         "main resource pack: a second owner"},
    };
    // A death test runs the call in a child process, so the abort ends neither this loop nor the
    // other tests, and no owner is left behind for the next case.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.when);
        EXPECT_DEATH(c.use(), c.message);
    }
}

}  // namespace
