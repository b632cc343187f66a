/*
 * Holds the ranked results, converts them to and from property file keys and places new scores.
 * load, store and findDamage build their keys with the same two functions, so the names agree in
 * all three. A caller asks qualifies first and then calls insert. Both rely on records running
 * from best to worst, and load keeps the order of the file without sorting.
 */
#include "screens/score_table.h"

#include <algorithm>
#include <cstdio>

#include "files/property_file.h"
#include "files/saved_file_check.h"

// A negative count gives no tables. Until load runs, names are empty and points are 0; the default
// name comes from load.
CScoreTable::CScoreTable(int tableCount)
    : m_tables(static_cast<size_t>(std::max(tableCount, 0)), std::vector<Record>(kRecords)) {}

std::string CScoreTable::nameKey(int table, int record) {
    char key[48];
    // Both numbers count from 0 and are padded to three digits: table 0, record 3 gives
    // "top7.rec_name000003".
    std::snprintf(key, sizeof key, "top7.rec_name%03d%03d", table, record);
    return key;
}

std::string CScoreTable::pointsKey(int table, int record) {
    char key[48];
    std::snprintf(key, sizeof key, "top7.rec_points%03d%03d", table, record);
    return key;
}

std::string CScoreTable::storableName(const std::string& name) {
    std::string result = name;
    std::replace(result.begin(), result.end(), '"', '\'');
    return result;
}

void CScoreTable::load(const CPropertyFile& file) {
    for (int t = 0; t < tableCount(); ++t) {
        for (int r = 0; r < kRecords; ++r) {
            Record& record = m_tables[static_cast<size_t>(t)][static_cast<size_t>(r)];
            record.name = storableName(file.getString(nameKey(t, r), kDefaultName));
            record.points = file.getInt(pointsKey(t, r), 0);
        }
    }
}

void CScoreTable::store(CPropertyFile& file) const {
    for (int t = 0; t < tableCount(); ++t) {
        for (int r = 0; r < kRecords; ++r) {
            const Record& record = at(t, r);
            file.setString(nameKey(t, r), storableName(record.name));
            file.setInt(pointsKey(t, r), record.points);
        }
    }
}

std::string CScoreTable::findDamage(const CPropertyFile& file) const {
    SavedFileCheck::Expected expected;
    std::vector<std::string> pointKeys;
    for (int t = 0; t < tableCount(); ++t) {
        for (int r = 0; r < kRecords; ++r) {
            expected.requiredKeys.push_back(nameKey(t, r));
            expected.requiredKeys.push_back(pointsKey(t, r));
            pointKeys.push_back(pointsKey(t, r));
        }
    }
    // The functions below capture copies of the key lists, so they depend neither on these locals
    // nor on the structure that holds them. Two tables give 2 * 7 * 2 = 28 required keys, 14 of
    // them for points.
    const std::vector<std::string> written = expected.requiredKeys;
    expected.isKnownKey = [written](const std::string& key) {
        return std::find(written.begin(), written.end(), key) != written.end();
    };
    expected.isValidValue = [pointKeys](const std::string& key, const std::string& value) {
        const bool isPoints = std::find(pointKeys.begin(), pointKeys.end(), key) != pointKeys.end();
        // A name may hold any text; points must be an integer.
        return !isPoints || SavedFileCheck::isInteger(value);
    };
    return SavedFileCheck::findDamage(file, expected);
}

bool CScoreTable::qualifies(int table, int score) const {
    if (table < 0 || table >= tableCount()) return false;
    // With 120 in the last place, 120 stays out and 121 enters. In a table without scores the last
    // place holds 0, so 1 is enough.
    return score > at(table, kRecords - 1).points;
}

void CScoreTable::insert(int table, int score, const std::string& name) {
    if (table < 0 || table >= tableCount()) return;
    std::vector<Record>& records = m_tables[static_cast<size_t>(table)];
    // Walk up from the bottom, moving every weaker record one place down,
    // until a record with at least the new score is met.
    for (int k = kRecords - 1; k >= 0; --k) {
        // Inserting 35 into 50, 40, 30, 20, 10, 5, 0 drops the 0, moves 5 to 30 down one place
        // each and stops at 40, leaving 50, 40, 35, 30, 20, 10, 5. A score that does not qualify
        // returns on the first pass with nothing changed.
        if (records[static_cast<size_t>(k)].points >= score) return;
        if (k + 1 < kRecords) records[static_cast<size_t>(k + 1)] = records[static_cast<size_t>(k)];
        records[static_cast<size_t>(k)] = Record{storableName(name), score};
    }
}

const CScoreTable::Record& CScoreTable::at(int table, int record) const {
    // Static because name() hands out a reference into the record, which must stay valid after the
    // call. Its 0 points also make holdsScore false for an index out of range.
    static const Record kNone{};
    if (table < 0 || table >= tableCount() || record < 0 || record >= kRecords) return kNone;
    return m_tables[static_cast<size_t>(table)][static_cast<size_t>(record)];
}

bool CScoreTable::holdsNoScore(int table) const {
    for (int record = 0; record < kRecords; ++record) {
        if (holdsScore(table, record)) return false;
    }
    return true;
}
