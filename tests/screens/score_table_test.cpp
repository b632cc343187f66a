// The score table: who enters, where a new result lands, and what the file
// "data/top7.tbl" keeps.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "files/property_file.h"
#include "screens/score_table.h"

namespace {

// The points go in as a property file through load(), so the starting order does not rest on
// insert(), which the tests using this helper check. Only table 0 gets keys; table 1 is left to
// the defaults of load().
CScoreTable tableWithPoints(const std::vector<int>& points) {
    CScoreTable table(2);
    CPropertyFile file;
    for (int r = 0; r < static_cast<int>(points.size()); ++r) {
        // Names count from 1 and records from 0, so record 0 is P1 and record 6 is P7.
        file.setString(CScoreTable::nameKey(0, r), "P" + std::to_string(r + 1));
        file.setInt(CScoreTable::pointsKey(0, r), points[static_cast<size_t>(r)]);
    }
    table.load(file);
    return table;
}

// Reads table 0 alone, as points() does; a change in table 1 does not show here.
std::vector<std::string> names(const CScoreTable& table) {
    std::vector<std::string> result;
    for (int r = 0; r < CScoreTable::kRecords; ++r) result.push_back(table.name(0, r));
    return result;
}

std::vector<int> points(const CScoreTable& table) {
    std::vector<int> result;
    for (int r = 0; r < CScoreTable::kRecords; ++r) result.push_back(table.points(0, r));
    return result;
}

// One value for each of the seven records, falling in steps of 100 with no ties, so a score
// between two of them has just one place to go.
const std::vector<int> kFull{900, 800, 700, 600, 500, 400, 300};

}  // namespace

TEST(ScoreTable, KeysCarryTableAndRecordAsThreeDigits) {
    EXPECT_EQ(CScoreTable::nameKey(0, 0), "top7.rec_name000000");
    // The table comes first, then the record: 001 and 006.
    EXPECT_EQ(CScoreTable::pointsKey(1, 6), "top7.rec_points001006");
}

TEST(ScoreTable, WithoutAFileEveryRecordIsNemoWithNothingAndAnyPointEnters) {
    CScoreTable table(2);
    table.load(CPropertyFile{});
    EXPECT_EQ(names(table), std::vector<std::string>(7, "Nemo"));
    // An unused record counts as 0 points, and entering takes more than the seventh record has, so
    // 0 stays out and 1 gets in.
    EXPECT_FALSE(table.qualifies(0, 0));
    EXPECT_TRUE(table.qualifies(0, 1));

    // The window shows such a table as empty, not as seven zero scores.
    EXPECT_TRUE(table.holdsNoScore(0));
    EXPECT_FALSE(table.holdsScore(0, 0));

    // Ann goes above the seven zero records; the last Nemo drops out and six remain.
    table.insert(0, 500, "Ann");
    EXPECT_EQ(names(table), (std::vector<std::string>{"Ann", "Nemo", "Nemo", "Nemo", "Nemo", "Nemo", "Nemo"}));
    EXPECT_EQ(points(table), (std::vector<int>{500, 0, 0, 0, 0, 0, 0}));
    EXPECT_FALSE(table.holdsNoScore(0));
    EXPECT_TRUE(table.holdsScore(0, 0));
    // A record with 0 points still counts as holding no score, even when the one above it is real.
    EXPECT_FALSE(table.holdsScore(0, 1));
    EXPECT_TRUE(table.holdsNoScore(1)) << "the other table is untouched";
}

TEST(ScoreTable, QualificationIsStrictlyAboveTheSeventh) {
    const CScoreTable table = tableWithPoints(kFull);
    struct Case {
        int score;
        bool enters;
    };
    // 300 equals the seventh record and is refused; 301 is the lowest score that enters.
    for (const Case& c : {Case{300, false}, Case{299, false}, Case{301, true}, Case{5000, true}})
        EXPECT_EQ(table.qualifies(0, c.score), c.enters) << c.score;
}

TEST(ScoreTable, InsertKeepsTheOrderAndDropsTheSeventh) {
    struct Case {
        int score;
        std::vector<int> points;
        std::vector<std::string> names;
    };
    // 650 lands at record 3, so P4 to P6 move down one and P7 with 300 falls off. 301 takes the
    // seventh place and moves nobody.
    const std::vector<Case> cases{
        {301, {900, 800, 700, 600, 500, 400, 301}, {"P1", "P2", "P3", "P4", "P5", "P6", "New"}},
        {650, {900, 800, 700, 650, 600, 500, 400}, {"P1", "P2", "P3", "New", "P4", "P5", "P6"}},
        // A tie stays below the older record.
        {700, {900, 800, 700, 700, 600, 500, 400}, {"P1", "P2", "P3", "New", "P4", "P5", "P6"}},
        {901, {901, 900, 800, 700, 600, 500, 400}, {"New", "P1", "P2", "P3", "P4", "P5", "P6"}},
    };
    for (const Case& c : cases) {
        // Each case needs a fresh table, because insert() changes it and the dropped record is
        // gone for the next case.
        CScoreTable table = tableWithPoints(kFull);
        table.insert(0, c.score, "New");
        EXPECT_EQ(points(table), c.points) << c.score;
        EXPECT_EQ(names(table), c.names) << c.score;
    }
}

TEST(ScoreTable, StoreWritesBothTablesAndReadsBackNamesWithSpaces) {
    CScoreTable table(2);
    CPropertyFile empty;
    table.load(empty);
    table.insert(0, 1234, "Anna Maria");
    CPropertyFile file;
    table.store(file);
    // Two tables of seven records with a name and a points key each make 28; untouched records are
    // written too.
    EXPECT_EQ(file.values().size(), 28u);
    EXPECT_EQ(file.getString(CScoreTable::nameKey(1, 6), ""), "Nemo");
    // Read as text with an empty fallback, a missing key would differ from a stored 0.
    EXPECT_EQ(file.getString(CScoreTable::pointsKey(1, 6), ""), "0");

    CPropertyFile reread;
    const std::string text = file.serialize();
    ASSERT_TRUE(reread.parse(reinterpret_cast<const unsigned char*>(text.data()), text.size(), true));
    CScoreTable back(2);
    back.load(reread);
    EXPECT_EQ(back.name(0, 0), "Anna Maria");
    EXPECT_EQ(back.points(0, 0), 1234);
    EXPECT_EQ(back.name(0, 1), "Nemo");
}

TEST(ScoreTable, SecondTableSurvivesALoadAndAStoreUnchanged) {
    CPropertyFile file;
    // Records 0 and 1 of this table stay at 0 points, above the 77. It must come out at record 2
    // again, so neither load() nor store() may sort.
    file.setString(CScoreTable::nameKey(1, 2), "Old");
    file.setInt(CScoreTable::pointsKey(1, 2), 77);
    CScoreTable table(2);
    table.load(file);
    table.insert(0, 10, "New");
    CPropertyFile out;
    table.store(out);
    EXPECT_EQ(out.getString(CScoreTable::nameKey(1, 2), ""), "Old");
    EXPECT_EQ(out.getInt(CScoreTable::pointsKey(1, 2), 0), 77);
}

// The file format has no escapes: a double quote in a name would cut the
// name short and spoil the keys after it.
TEST(ScoreTable, ADoubleQuoteInANameCannotSpoilTheFile) {
    CScoreTable table(2);
    table.load(CPropertyFile{});
    table.insert(0, 50, "Al \"Ace\" Bo");
    table.insert(0, 40, "Second");
    CPropertyFile file;
    table.store(file);
    CPropertyFile reread;
    const std::string text = file.serialize();
    ASSERT_TRUE(reread.parse(reinterpret_cast<const unsigned char*>(text.data()), text.size(), true));
    CScoreTable back(2);
    back.load(reread);
    // The name does not come back as typed: its double quotes have turned into single ones.
    EXPECT_EQ(back.name(0, 0), "Al 'Ace' Bo");
    EXPECT_EQ(back.name(0, 1), "Second");
    EXPECT_EQ(back.points(0, 1), 40);
}
