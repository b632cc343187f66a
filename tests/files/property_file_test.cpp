/*
 * Exercises CPropertyFile as a store of string pairs that is parsed from text, read through typed
 * getters, serialized again and saved plain or scrambled with a key. The parsing and value tests
 * work purely in memory. The scrambler tests call static functions on strings, and the disk tests
 * join both halves by saving and loading under a root directory that the fixture points at a
 * scratch folder. Many expectations compare the whole map, so an extra or lost pair fails as
 * surely as a wrong value.
 */
#include "files/property_file.h"

#include <climits>
#include <map>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "files/paths.h"
#include "files/resource_pack.h"
#include "scratch_dir.h"

namespace {

using Map = std::map<std::string, std::string>;

// Calls pass the key length by hand, 3 for this key and 12 for the next, without the terminating
// zero. Changing a key means changing those numbers too.
const char kConfigKey[] = "vlm";
const char kSaveKey[] = "Sav#Game!Key";

// Without a key the text is taken as plain. The size comes from the string, so zero bytes inside
// the text reach the parser as well.
CPropertyFile parsed(const std::string& text, const char* key = nullptr, int keyLength = 0) {
    CPropertyFile file;
    file.parse(reinterpret_cast<const unsigned char*>(text.data()), text.size(), true, key, keyLength);
    return file;
}

// Appending one char at a time keeps zero bytes, at which a string made from a plain literal would
// end.
std::string bytesOf(std::initializer_list<int> values) {
    std::string bytes;
    for (int v : values) bytes += static_cast<char>(v);
    return bytes;
}

struct TokenCase {
    const char* what;
    std::string text;
    Map expected;
};

// Line ends count as ordinary white space, so pairing depends on token order alone. One token too
// few or too many shifts the pairs after it.
TEST(PropertyFileParseTest, TokenizesAsAFlatSequenceOfKeysAndValues) {
    // In "three slashes" the comment swallows its line, so "b" becomes the value of "a" and "2" is
    // left as a key without a value. In "comment inside quotes" the six characters from the
    // slashes to the line end turn into six spaces. The value then ends at the quote meant to open
    // "d e", and the quote after "e" stays in the token because it does not start one.
    const TokenCase cases[] = {
        {"two pairs on one line", "a 1 b 2", {{"a", "1"}, {"b", "2"}}},
        {"two pairs on two lines", "a 1\nb 2\n", {{"a", "1"}, {"b", "2"}}},
        {"carriage returns and tabs", "a\t1\r\nb 2\r\n", {{"a", "1"}, {"b", "2"}}},
        {"value on a following line", "a\n\n   1\n", {{"a", "1"}}},
        {"quoted value keeps its spaces", "name \"two words\"\nx 1", {{"name", "two words"}, {"x", "1"}}},
        {"quoted value keeps line breaks", "t \"a\nb\" u v", {{"t", "a\nb"}, {"u", "v"}}},
        {"empty quoted value", "a \"\" b 2", {{"a", ""}, {"b", "2"}}},
        {"unmatched quote takes the rest", "a \"rest of\ntext", {{"a", "rest of\ntext"}}},
        {"key at the very end gets an empty value", "a 1 b", {{"a", "1"}, {"b", ""}}},
        {"last occurrence wins", "a 1 a 2", {{"a", "2"}}},
        {"comment after a pair", "a 1 // note\nb 2", {{"a", "1"}, {"b", "2"}}},
        {"comment at the start and at the end", "//head\na 1\n// tail", {{"a", "1"}}},
        {"single slashes are not comments", "path dat/skin01.spr", {{"path", "dat/skin01.spr"}}},
        {"three slashes", "a ///x\nb 2", {{"a", "b"}, {"2", ""}}},
        // The comment is blanked inside the quotes too: the value loses the
        // rest of its line and runs on to the next double quote.
        {"comment inside quotes", "url \"a//b c\"\nnext \"d e\"\n",
         {{"url", "a      \nnext "}, {"d", "e\""}}},
        {"only white space", " \t\r\n ", {}},
        {"empty text", "", {}},
    };
    for (const TokenCase& c : cases) {
        EXPECT_EQ(parsed(c.text).values(), c.expected) << c.what;
    }
}

// With the flag false the second text is merged: "b" changes from 2 to 3 and "a" survives. With it
// true "a" is gone.
TEST(PropertyFileParseTest, ClearFlagDecidesWhetherEarlierPairsStay) {
    CPropertyFile file;
    const std::string first = "a 1 b 2";
    const std::string second = "b 3 c 4";
    const auto* bytes1 = reinterpret_cast<const unsigned char*>(first.data());
    const auto* bytes2 = reinterpret_cast<const unsigned char*>(second.data());
    EXPECT_TRUE(file.parse(bytes1, first.size(), true));
    EXPECT_TRUE(file.parse(bytes2, second.size(), false));
    EXPECT_EQ(file.values(), (Map{{"a", "1"}, {"b", "3"}, {"c", "4"}}));
    EXPECT_TRUE(file.parse(bytes2, second.size(), true));
    EXPECT_EQ(file.values(), (Map{{"b", "3"}, {"c", "4"}}));
}

TEST(PropertyFileParseTest, GarbageNeverFails) {
    const std::string garbage[] = {
        bytesOf({0, 0, 0}), "\"", "\"\"\"", "//", "/", "a \"", std::string(1000, '/'),
        bytesOf({0xff, 0xfe, ' ', 0x80, '"', 0}), std::string(300, '"'),
    };
    // The keyed call sends the same bytes through unscrambling first, so the first byte acts as an
    // arbitrary rotation. What is parsed does not matter here, just that no exception comes out.
    for (const std::string& text : garbage) {
        EXPECT_NO_THROW(parsed(text));
        EXPECT_NO_THROW(parsed(text, kSaveKey, 12));
    }
}

// Order follows byte values, not insertion: "B" (66) sorts before "a" (97), and "a" before the
// longer "ab". Quotes appear around the value with a space, while the number stays bare.
TEST(PropertyFileWriteTest, WritesPairsInAscendingByteOrderWithLineFeedsOnly) {
    CPropertyFile file;
    file.setString("ab", "3");
    file.setString("a", "2");
    file.setString("B", "1");
    file.setString("name", "two words");
    file.setInt("neg", -42);
    EXPECT_EQ(file.serialize(), "B 1\na 2\nab 3\nname \"two words\"\nneg -42\n");
    EXPECT_EQ(CPropertyFile().serialize(), "");
}

// Double quotes inside a value are written as single ones, so that value does not come back
// exactly as it was set. The empty value needs its pair of quotes: without them the reader would
// take "b.quote" as the value of "a.empty" and misread the pairs that follow.
TEST(PropertyFileWriteTest, ValuesTheFormatCannotHoldStillReadBackAsOneValue) {
    CPropertyFile file;
    file.setString("a.empty", "");
    file.setString("b.quote", "Bob \"the\" Best");
    file.setString("c.tab", "x\ty");
    file.setString("d.after", "1");
    const std::string text = file.serialize();
    EXPECT_EQ(text, "a.empty \"\"\nb.quote \"Bob 'the' Best\"\nc.tab \"x\ty\"\nd.after 1\n");
    EXPECT_EQ(parsed(text).values(),
              (Map{{"a.empty", ""}, {"b.quote", "Bob 'the' Best"}, {"c.tab", "x\ty"}, {"d.after", "1"}}));
}

// Numbers are held as decimal text, so setInt can be read back with getString and the extreme int
// values must survive the conversion.
TEST(PropertyFileValueTest, SettersAndReaders) {
    CPropertyFile file;
    file.setInt("zero", 0);
    file.setInt("min", INT_MIN);
    file.setInt("max", INT_MAX);
    file.setString("s", "text");
    file.setString("s", "replaced");
    EXPECT_EQ(file.getString("zero", "?"), "0");
    EXPECT_EQ(file.getString("min", "?"), "-2147483648");
    EXPECT_EQ(file.getInt("max", 0), INT_MAX);
    EXPECT_EQ(file.getString("s", "?"), "replaced");

    EXPECT_EQ(file.getString("absent", "dflt"), "dflt");
    EXPECT_EQ(file.getInt("absent", 7), 7);
    // Asking with a default does not add the key, which is why it is still absent after two reads.
    EXPECT_FALSE(file.has("absent"));

    // Unlike the getters with a default, value() inserts a missing key with an empty string.
    EXPECT_EQ(file.value("fresh"), "");
    EXPECT_TRUE(file.has("fresh"));
}

TEST(PropertyFileValueTest, NumbersAreReadFromTheStartOfTheValue) {
    struct Case {
        std::string value;
        int asInt;
        bool asBool;
        float asFloat;
    };
    // Defaults: int -1, bool true, float 9.5 -- a value that does not start
    // with a number reads as the default.
    const Case cases[] = {
        {"42", 42, true, 42.0f},
        {"  -7", -7, true, -7.0f},
        {"+3", 3, true, 3.0f},
        {"0", 0, false, 0.0f},
        {"12abc", 12, true, 12.0f},
        {"1.75", 1, true, 1.75f},
        {" .5", -1, true, 0.5f},
        {"-0.25e1", 0, false, -2.5f},
        {"99999999999", INT_MAX, true, 99999999999.0f},
        {"-99999999999", INT_MIN, true, -99999999999.0f},
        {"abc", -1, true, 9.5f},
        {"", -1, true, 9.5f},
        {"-", -1, true, 9.5f},
        {".", -1, true, 9.5f},
        {"nan", -1, true, 9.5f},
        {"inf", -1, true, 9.5f},
        {"1e99", 1, true, 9.5f},
    };
    for (const Case& c : cases) {
        CPropertyFile file;
        file.setString("k", c.value);
        EXPECT_EQ(file.getInt("k", -1), c.asInt) << '"' << c.value << '"';
        EXPECT_EQ(file.getBool("k", true), c.asBool) << '"' << c.value << '"';
        EXPECT_FLOAT_EQ(file.getFloat("k", 9.5f), c.asFloat) << '"' << c.value << '"';
    }
}

// Fixed bytes pin the stored format itself. A round trip alone would still pass if both directions
// changed together, yet files saved earlier would no longer load. The leading 5 is the rotation,
// and 12 bytes follow for the 12 characters of text.
TEST(ScramblerTest, MatchesHandComputedBytes) {
    const std::string plain = "a 1\nb \"x y\"\n";
    const std::string expected = bytesOf({5, 78, 79, 144, 108, 228, 148, 134, 16, 86, 97, 103, 218});
    EXPECT_EQ(CPropertyFile::scrambleWithRotation(plain, kConfigKey, 3, 5), expected);
    EXPECT_EQ(CPropertyFile::unscramble(expected, kConfigKey, 3), plain);
    EXPECT_EQ(CPropertyFile::scrambleWithRotation("k v\n", kSaveKey, 12, 0), bytesOf({0, 10, 102, 153, 109}));
}

// The text has 30 bytes, so rotations 0 to 29 are tried and each result has 31 bytes, the first
// being the rotation.
TEST(ScramblerTest, EveryRotationReadsBackAndNPlusOneBytesGiveN) {
    const std::string plain = "game.m_level 7\ngame.m_lives 3\n";
    for (size_t rotation = 0; rotation < plain.size(); ++rotation) {
        const std::string scrambled = CPropertyFile::scrambleWithRotation(plain, kSaveKey, 12, rotation);
        ASSERT_EQ(scrambled.size(), plain.size() + 1);
        // The detour through unsigned char keeps a byte of 128 or more from turning negative where
        // char is signed.
        EXPECT_EQ(static_cast<size_t>(static_cast<unsigned char>(scrambled[0])), rotation);
        EXPECT_EQ(CPropertyFile::unscramble(scrambled, kSaveKey, 12), plain) << rotation;
    }
}

// The caller does not choose the rotation here, so the limits are checked over fifty draws: below
// 100 for 500 bytes of text and below 3 for "abc".
TEST(ScramblerTest, RotationStaysBelowOneHundredAndBelowTheLength) {
    const std::string longText(500, 'x');
    for (int i = 0; i < 50; ++i) {
        EXPECT_LT(static_cast<unsigned char>(CPropertyFile::scramble(longText, kSaveKey, 12)[0]), 100);
        EXPECT_LT(static_cast<unsigned char>(CPropertyFile::scramble("abc", kSaveKey, 12)[0]), 3);
    }
}

TEST(ScramblerTest, EmptyAndOneByteInputs) {
    // Empty text is the exception to the rule of one extra byte: no rotation byte is written, and
    // reading nothing gives nothing.
    EXPECT_EQ(CPropertyFile::scramble("", kSaveKey, 12), "");
    EXPECT_EQ(CPropertyFile::unscramble("", kSaveKey, 12), "");
    // A lone byte is just a rotation with no text behind it.
    EXPECT_EQ(CPropertyFile::unscramble("\x07", kSaveKey, 12), "");
    const std::string one = CPropertyFile::scramble("z", kSaveKey, 12);
    EXPECT_EQ(one.size(), 2u);
    EXPECT_EQ(CPropertyFile::unscramble(one, kSaveKey, 12), "z");
    // A hostile rotation byte larger than the text still gives n bytes.
    EXPECT_EQ(CPropertyFile::unscramble(bytesOf({250, 1, 2, 3}), kSaveKey, 12).size(), 3u);
}

// Points the root at a scratch folder, so names such as "data/plain.txt" given to save and load
// reach the same files as paths built from dir. TearDown has to clear the root because it would
// otherwise carry over into later tests.
class PropertyFileDiskTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = scratchDir();
        std::filesystem::create_directories(dir / "data");
        Paths::setRootDirectory(dir.string());
        sample.setString("game.m_level", "12");
        sample.setInt("game.m_lives", 2);
        sample.setString("top7.rec_name001001", "Ann Lee");
        // This value has spaces inside and one at its end, so it comes back unchanged only if it
        // is written in quotes.
        sample.setString("field.field", "0 -1 -1 13 ");
    }
    void TearDown() override { Paths::setRootDirectory(""); }

    std::filesystem::path dir;
    CPropertyFile sample;
};

TEST_F(PropertyFileDiskTest, PlainRoundTrip) {
    ASSERT_TRUE(sample.save("data/plain.txt"));
    EXPECT_EQ(readBytes(dir / "data" / "plain.txt"), sample.serialize());
    CPropertyFile loaded;
    ASSERT_TRUE(loaded.load("data/plain.txt", true));
    EXPECT_EQ(loaded.values(), sample.values());
}

// The rotation is picked anew for a save, so equal contents may give different bytes. The key name
// must not be readable in the file, and the size grows by exactly the rotation byte.
TEST_F(PropertyFileDiskTest, ScrambledSavesDifferButReadBackTheSame) {
    std::set<std::string> distinct;
    for (int i = 0; i < 20; ++i) {
        ASSERT_TRUE(sample.save("data/saved.dat", kSaveKey, 12));
        const std::string bytes = readBytes(dir / "data" / "saved.dat");
        EXPECT_EQ(bytes.size(), sample.serialize().size() + 1);
        EXPECT_EQ(bytes.find("game.m_level"), std::string::npos);
        distinct.insert(bytes);
        CPropertyFile loaded;
        ASSERT_TRUE(loaded.load("data/saved.dat", true, kSaveKey, 12));
        EXPECT_EQ(loaded.values(), sample.values());
    }
    // Two saves may draw the same rotation by chance, so the test asks for more than one distinct
    // result and not for twenty.
    EXPECT_GT(distinct.size(), 1u);
}

TEST_F(PropertyFileDiskTest, KeyedSaveOfEmptyMapWritesEmptyFileThatLoadsEmpty) {
    ASSERT_TRUE(CPropertyFile().save("data/dx.cfg", kConfigKey, 3));
    EXPECT_EQ(readBytes(dir / "data" / "dx.cfg"), "");
    // Starting from a filled store shows that loading an empty file succeeds and clears it,
    // whereas a missing file fails and clears nothing.
    CPropertyFile loaded = sample;
    ASSERT_TRUE(loaded.load("data/dx.cfg", true, kConfigKey, 3));
    EXPECT_TRUE(loaded.values().empty());
}

TEST_F(PropertyFileDiskTest, CarriageReturnsReadTheSame) {
    writeBytes(dir / "crlf.txt", "game.m_level 12\r\ngame.m_lives 2\r\n");
    CPropertyFile loaded;
    ASSERT_TRUE(loaded.load("crlf.txt", true));
    EXPECT_EQ(loaded.getInt("game.m_level", 0), 12);
    // getInt would stop at a stray carriage return and hide it. Reading the last value as a string
    // would show "2\r".
    EXPECT_EQ(loaded.getString("game.m_lives", ""), "2");
}

TEST_F(PropertyFileDiskTest, MissingFileLeavesTheStoreAsItWas) {
    CPropertyFile file = sample;
    // The clear flag is true, yet the pairs stay: a load must not empty the store before the file
    // has been read.
    EXPECT_FALSE(file.load("data/none.cfg", true));
    EXPECT_FALSE(file.load("data/none.cfg", true, kConfigKey, 3));
    EXPECT_EQ(file.values(), sample.values());
}

TEST_F(PropertyFileDiskTest, SaveReplacesTheOldFileOnlyWhenTheNewOneIsComplete) {
    writeBytes(dir / "data" / "top7.tbl", "old contents");
    // A second name for the old file: were the file rewritten in place, it
    // would show the new bytes too.
    std::filesystem::create_hard_link(dir / "data" / "top7.tbl", dir / "old-link");
    ASSERT_TRUE(sample.save("data/top7.tbl"));
    EXPECT_EQ(readBytes(dir / "old-link"), "old contents");
    EXPECT_EQ(readBytes(dir / "data" / "top7.tbl"), sample.serialize());
    // No temporary file is left behind.
    size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir / "data")) {
        (void)entry;
        ++files;
    }
    EXPECT_EQ(files, 1u);
}

// Saving does not create folders, so the caller has to make sure the target folder exists.
TEST_F(PropertyFileDiskTest, SaveIntoAMissingFolderFailsAndWritesNothing) {
    EXPECT_FALSE(sample.save("no/such/folder/dx.cfg", kConfigKey, 3));
    EXPECT_FALSE(std::filesystem::exists(dir / "no"));
}

// A folder that is not empty stands where the file should go, so the new file cannot take its
// name. The single entry counted at the end shows that the failed save left no temporary file
// either.
TEST_F(PropertyFileDiskTest, SaveOverAFolderFailsAndKeepsIt) {
    std::filesystem::create_directories(dir / "data" / "saved.dat" / "inside");
    EXPECT_FALSE(sample.save("data/saved.dat", kSaveKey, 12));
    EXPECT_TRUE(std::filesystem::is_directory(dir / "data" / "saved.dat" / "inside"));
    size_t entries = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir / "data")) {
        (void)entry;
        ++entries;
    }
    EXPECT_EQ(entries, 1u);
}

// No archive is open, so the pack falls back to the loose file, reached under its lower-case name
// although the request says "DAT".
TEST_F(PropertyFileDiskTest, LoadFromPackUsesLooseFileAndReportsMissingOnes) {
    writeBytes(dir / "dat" / "skin01.spr", "frames 8\nname \"blue ball\"\n");
    CResourcePack pack;
    CPropertyFile file;
    ASSERT_TRUE(file.loadFromPack(pack, "DAT/skin01.spr", true));
    EXPECT_EQ(file.values(), (Map{{"frames", "8"}, {"name", "blue ball"}}));
    EXPECT_FALSE(file.loadFromPack(pack, "dat/none.spr", true));
    // The failed load also asked for clearing, but the earlier pairs are still there.
    EXPECT_EQ(file.getInt("frames", 0), 8);
}

}  // namespace
