// What counts as damage in a file the game wrote itself: each case is a store
// as a damaged file would parse into, and the first reason the check gives.
#include <gtest/gtest.h>

#include <string>

#include "files/property_file.h"
#include "files/saved_file_check.h"

namespace {

SavedFileCheck::Expected twoNumbers() {
    SavedFileCheck::Expected expected;
    expected.isKnownKey = [](const std::string& key) { return key == "a" || key == "b"; };
    expected.requiredKeys = {"a"};
    expected.isValidValue = [](const std::string&, const std::string& value) {
        return SavedFileCheck::isInteger(value);
    };
    return expected;
}

struct DamageCase {
    const char* name;
    std::string text;  // the plain text the file reads as
    std::string reason;
};

TEST(SavedFileCheck, NamesTheFirstSignOfDamage) {
    const DamageCase cases[] = {
        {"as written", "a 1\nb -2\n", ""},
        {"optional key left out", "a 1\n", ""},
        {"nothing in it", "", "empty"},
        {"white space only", " \n\t ", "empty"},
        {"control byte in a key", std::string("a 1\nb\x01 2\n"), "bytes no save writes, near key \"b?\""},
        {"control byte in a value", std::string("a 1\x7f\n"), "bytes no save writes, near key \"a\""},
        {"key cut short", "a 1\nc 2\n", "unknown key \"c\""},
        {"long garbage key shown short", "a 1\n" + std::string(40, 'z') + " 2\n",
         "unknown key \"" + std::string(24, 'z') + "...\""},
        {"value cut off", "a 1\nb\n", "bad value for key \"b\""},
        {"value not a number", "a x1\n", "bad value for key \"a\""},
        {"required key lost", "b 2\n", "key \"a\" missing"},
    };
    for (const DamageCase& c : cases) {
        CPropertyFile file;
        file.parse(reinterpret_cast<const unsigned char*>(c.text.data()), c.text.size(), true);
        EXPECT_EQ(SavedFileCheck::findDamage(file, twoNumbers()), c.reason) << c.name;
    }
}

TEST(SavedFileCheck, IntegersAreWhatTheWritersWrite) {
    for (const char* good : {"0", "17", "-3", "2147483647"}) EXPECT_TRUE(SavedFileCheck::isInteger(good)) << good;
    for (const char* bad : {"", "-", "1.5", " 1", "1 ", "+1", "12a"}) EXPECT_FALSE(SavedFileCheck::isInteger(bad)) << bad;
}

// Player names may hold 8-bit characters; only bytes below the space and
// DEL mark damage.
TEST(SavedFileCheck, EightBitNamesAreNotDamage) {
    CPropertyFile file;
    file.setString("a", "1");
    file.setString("b", "2");
    SavedFileCheck::Expected expected = twoNumbers();
    expected.isValidValue = nullptr;
    file.setString("b", "J\xf6rg");
    EXPECT_EQ(SavedFileCheck::findDamage(file, expected), "");
}

}  // namespace
