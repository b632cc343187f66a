// CScoreTable: the seven best results with the players' names, best first. A
// finished game asks whether its score enters and inserts it under the name
// the player typed; the main menu reads and writes the table as
// "data/top7.tbl". Only table 0 is played and shown; the others are kept so
// that their keys survive a load and a store.
#pragma once

#include <string>
#include <vector>

class CPropertyFile;

class CScoreTable {
public:
    static constexpr int kRecords = 7;
    static constexpr const char* kFileName = "data/top7.tbl";
    static constexpr const char* kDefaultName = "Nemo";

    struct Record {
        std::string name;
        int points = 0;
    };

    explicit CScoreTable(int tableCount);

    // Every record from its two keys; a missing key gives "Nemo" or 0.
    void load(const CPropertyFile& file);
    // Every record of every table, in table order and within a table in rank order.
    void store(CPropertyFile& file) const;
    // Why a loaded file is not what store() writes (a key it does not write,
    // a record key missing, points that are not a number), or "" when it is.
    std::string findDamage(const CPropertyFile& file) const;

    // Strictly more than the seventh record: a tie with it does not enter.
    bool qualifies(int table, int score) const;
    // Keeps the table sorted; among equal scores the older record stays above.
    // Callers insert only qualifying scores.
    void insert(int table, int score, const std::string& name);

    int tableCount() const { return static_cast<int>(m_tables.size()); }
    const std::string& name(int table, int record) const { return at(table, record).name; }
    int points(int table, int record) const { return at(table, record).points; }
    // A record holds a score once a game has entered one: only scores above
    // the seventh's enter, so the default records (no points) are free slots.
    bool holdsScore(int table, int record) const { return points(table, record) > 0; }
    bool holdsNoScore(int table) const;

    static std::string nameKey(int table, int record);
    static std::string pointsKey(int table, int record);
    // The property file has no escape for a double quote, so a name must not
    // carry one into the file: it becomes an apostrophe.
    static std::string storableName(const std::string& name);

private:
    const Record& at(int table, int record) const;

    std::vector<std::vector<Record>> m_tables;
};
