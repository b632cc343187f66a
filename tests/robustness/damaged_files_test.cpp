// The real program started in a folder whose settings, saved game, score
// table or resource pack is damaged: cut short, overwritten with garbage,
// emptied, or replaced by a folder. The game must reach its menu, keep what
// still reads well, take defaults for the rest, say in "game.log" which file
// was bad and why, and leave a sound file behind when it quits, which a
// second start then reads without complaint.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <ostream>
#include <fstream>
#include <random>
#include <sstream>

#include "app/config.h"
#include "build_settings.h"
#include "files/paths.h"
#include "files/property_file.h"
#include "files/resource_pack.h"
#include "game/rules/current_game.h"
#include "../e2e/program_run.h"
#include "screens/main_menu_screen.h"
#include "screens/score_table.h"

namespace fs = std::filesystem;

namespace {

enum class Target { Settings, SavedGame, ScoreTable, Pack };
enum class Damage { Truncated, Garbage, GarbageAfterMagic, Empty, Folder };

struct DamageCase {
    const char* name;
    Target target;
    Damage damage;
    double keptFraction;  // Truncated: share of the bytes left
    size_t rotation;      // the scrambled form's rotation, fixed so cuts fall in known places
    const char* logText;  // what game.log must say about the file
    int minKept;          // settings, or names and scores of records, that must survive
};

// Test listings show the case by its name.
void PrintTo(const DamageCase& c, std::ostream* out) { *out << c.name; }


std::string fileName(Target target) {
    switch (target) {
    case Target::Settings: return CConfig::kFileName;
    case Target::SavedGame: return CMainMenuScreen::kSavedGameFile;
    case Target::ScoreTable: return CScoreTable::kFileName;
    case Target::Pack: return "data/data.pk";
    }
    return "";
}

int keyLength(const char* key) { return static_cast<int>(std::strlen(key)); }

std::string readAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

void writeAll(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// --- What a healthy file holds ----------------------------------------------

// Settings whose stored values all differ from the defaults.
struct Settings {
    int width, height, volume, level;
    bool sound, dragons, fullScreen;
};
constexpr Settings kWrittenSettings{640, 480, 23, 17, false, false, false};
constexpr Settings kDefaultSettings{800, 600, 40, 3, true, true, true};

std::string settingsFile(size_t rotation) {
    CPropertyFile file;
    file.setInt("m_window_width", kWrittenSettings.width);
    file.setInt("m_window_height", kWrittenSettings.height);
    file.setInt("x", 10);
    file.setInt("y", 20);
    file.setInt("m_sound", kWrittenSettings.sound ? 1 : 0);
    file.setInt("m_hints", 0);
    file.setInt("m_sound_invert", 0);
    file.setInt("m_is_full_screen_loaded", kWrittenSettings.fullScreen ? 1 : 0);
    file.setInt("m_music_volume", kWrittenSettings.volume);
    file.setInt("m_show_dragons", kWrittenSettings.dragons ? 1 : 0);
    file.setInt("m_level", kWrittenSettings.level);
    return CPropertyFile::scrambleWithRotation(file.serialize(), BuildSettings::kConfigKey,
                                               keyLength(BuildSettings::kConfigKey), rotation);
}

const char* const kPlayers[CScoreTable::kRecords] = {"Ada", "Bea", "Cy", "Dot", "Eve", "Flo", "Gus"};
int writtenPoints(int record) { return 900 - 100 * record; }

std::string scoreFile(size_t rotation) {
    CScoreTable table(2);
    for (int r = 0; r < CScoreTable::kRecords; ++r) table.insert(0, writtenPoints(r), kPlayers[r]);
    CPropertyFile file;
    table.store(file);
    return CPropertyFile::scrambleWithRotation(file.serialize(), BuildSettings::kScoreKey,
                                               keyLength(BuildSettings::kScoreKey), rotation);
}

constexpr int kSavedLevel = 7;

// A game at level 7 written by the game's own code, with the shipped level.
std::string savedGameFile(size_t rotation) {
    const std::string previousRoot = Paths::rootDirectory();
    Paths::setRootDirectory(VELMORA_DATA_DIR);
    CMainPack pack;  // no archive: the shipped loose level file
    CCurrentGame game(kSavedLevel, CCurrentGame::playBoards(nullptr));
    game.setLives(2);
    CPropertyFile file;
    file.setString(CMainMenuScreen::kHeaderKey, CMainMenuScreen::kHeaderValue);
    game.saveGame(file);
    Paths::setRootDirectory(previousRoot);
    return CPropertyFile::scrambleWithRotation(file.serialize(), BuildSettings::kSaveKey,
                                               keyLength(BuildSettings::kSaveKey), rotation);
}

std::string healthyFile(Target target, size_t rotation) {
    switch (target) {
    case Target::Settings: return settingsFile(rotation);
    case Target::SavedGame: return savedGameFile(rotation);
    case Target::ScoreTable: return scoreFile(rotation);
    case Target::Pack: return readAll(fs::path(VELMORA_DATA_DIR) / "data" / "data.pk");
    }
    return "";
}

std::string garbage(size_t size, unsigned seed) {
    std::mt19937 random(seed);
    std::string bytes(size, '\0');
    for (char& c : bytes) c = static_cast<char>(random() & 0xff);
    return bytes;
}

void placeDamagedFile(const fs::path& folder, const DamageCase& c) {
    const fs::path path = folder / fileName(c.target);
    const std::string healthy = healthyFile(c.target, c.rotation);
    switch (c.damage) {
    case Damage::Truncated: {
        const size_t kept = std::max<size_t>(1, static_cast<size_t>(static_cast<double>(healthy.size()) * c.keptFraction));
        writeAll(path, healthy.substr(0, kept));
        break;
    }
    // A garbage pack need not be as big as the real one to be refused.
    case Damage::Garbage: writeAll(path, garbage(std::min<size_t>(healthy.size(), 1 << 16), 7)); break;
    case Damage::GarbageAfterMagic: writeAll(path, "LB" + garbage(4096, 11)); break;
    case Damage::Empty: writeAll(path, ""); break;
    case Damage::Folder: fs::create_directories(path / "inside"); break;
    }
}

// --- What the running game shows of the files --------------------------------

Settings settingsNow() {
    const CConfig& c = config();
    return {c.m_window_width, c.m_window_height, c.m_music_volume, c.m_level,
            c.m_sound,        c.m_show_dragons,  c.m_is_full_screen_loaded};
}

// Every setting is what the file held or the default: never a third value.
int countKeptSettings(const Settings& now) {
    int kept = 0;
    const auto check = [&](const char* what, auto value, auto written, auto fallback) {
        EXPECT_TRUE(value == written || value == fallback) << what << " is " << value;
        if (value == written) ++kept;
    };
    check("width", now.width, kWrittenSettings.width, kDefaultSettings.width);
    check("height", now.height, kWrittenSettings.height, kDefaultSettings.height);
    check("music volume", now.volume, kWrittenSettings.volume, kDefaultSettings.volume);
    check("level", now.level, kWrittenSettings.level, kDefaultSettings.level);
    check("sound", now.sound, kWrittenSettings.sound, kDefaultSettings.sound);
    check("dragons", now.dragons, kWrittenSettings.dragons, kDefaultSettings.dragons);
    check("full screen", now.fullScreen, kWrittenSettings.fullScreen, kDefaultSettings.fullScreen);
    return kept;
}

// Names and points are separate keys, so each may survive without the other:
// every name and every score of the played table is the one written or the
// default, never a third value. Answers how many of them were kept.
int countKeptRecordFields(const CScoreTable& table) {
    int kept = 0;
    for (int r = 0; r < CScoreTable::kRecords; ++r) {
        const std::string& name = table.name(0, r);
        const int points = table.points(0, r);
        EXPECT_TRUE(name == kPlayers[r] || name == CScoreTable::kDefaultName) << "record " << r << ": " << name;
        EXPECT_TRUE(points == writtenPoints(r) || points == 0) << "record " << r << ": " << points;
        kept += (name == kPlayers[r] ? 1 : 0) + (points == writtenPoints(r) ? 1 : 0);
    }
    return kept;
}

struct Observed {
    Settings settings{};
    std::vector<std::pair<std::string, int>> records;
    int keptLevel = 0;
};

Observed observe(ProgramRun& run) {
    Observed seen;
    seen.settings = settingsNow();
    const CScoreTable& table = run.menu().scoreTable();
    for (int t = 0; t < table.tableCount(); ++t)
        for (int r = 0; r < CScoreTable::kRecords; ++r) seen.records.emplace_back(table.name(t, r), table.points(t, r));
    seen.keptLevel = run.menu().keptGame() ? run.menu().keptGame()->boardLevel() : 0;
    return seen;
}

// Lines of the log that mention the file.
std::vector<std::string> linesAbout(const std::string& log, const std::string& file) {
    std::vector<std::string> lines;
    std::istringstream in(log);
    for (std::string line; std::getline(in, line);)
        if (line.find(file) != std::string::npos) lines.push_back(line);
    return lines;
}

std::string joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    return text;
}

class DamagedFileAtStart : public ::testing::TestWithParam<DamageCase> {
protected:
    void SetUp() override {
        if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "needs an X display";
        // Without the pack's own damage the archive stays; a damaged pack
        // leaves the loose folders as the game's data.
        folder = ProgramRun::makeFolder(std::string("damaged-") + GetParam().name, GetParam().target != Target::Pack, true);
    }
    void TearDown() override {
        if (!folder.empty()) fs::remove_all(folder);
    }
    std::string folder;
};

TEST_P(DamagedFileAtStart, StartsKeepsWhatReadsAndLeavesASoundFile) {
    const DamageCase& c = GetParam();
    const std::string name = fileName(c.target);
    if (c.target == Target::Pack) fs::remove(fs::path(folder) / name);
    placeDamagedFile(folder, c);

    Observed first;
    {
        ProgramRun run(folder);
        ASSERT_TRUE(run.start());
        run.frames(10);
        ASSERT_EQ(run.inputReceiver(), &run.menu()) << "the menu is not shown";
        first = observe(run);
        int kept = 0;
        switch (c.target) {
        case Target::Settings: kept = countKeptSettings(first.settings); break;
        case Target::ScoreTable: kept = countKeptRecordFields(run.menu().scoreTable()); break;
        case Target::SavedGame:
            // Whatever survives is the saved game's own level, never another.
            EXPECT_TRUE(first.keptLevel == 0 || first.keptLevel == kSavedLevel) << first.keptLevel;
            kept = first.keptLevel == kSavedLevel ? 1 : 0;
            break;
        case Target::Pack: break;
        }
        EXPECT_GE(kept, c.minKept);
        std::printf("kept %d\n", kept);
        run.pressCloseButton();
        run.frames(3);
        ASSERT_TRUE(run.quit());
        run.shutDown();
    }
    const std::string log = readAll(fs::path(folder) / "game.log");
    const std::string about = joined(linesAbout(log, name));
    EXPECT_NE(about.find(c.logText), std::string::npos) << "game.log says about " << name << ":\n" << about;
    std::printf("game.log:\n%s", about.c_str());

    if (c.target == Target::Pack) {
        // The loose folders stood in for the refused archive: nothing was missing.
        EXPECT_EQ(log.find("File not found"), std::string::npos) << log;
        return;
    }
    if (c.damage == Damage::Folder) {
        // A folder cannot be replaced by a file; the failed save is told and
        // the folder, with what is in it, stays.
        EXPECT_NE(about.find(name + ": could not be saved ("), std::string::npos) << about;
        EXPECT_TRUE(fs::exists(fs::path(folder) / name / "inside"));
        return;
    }

    // The file written at exit is whole: a second start reads it without a
    // word in the log and finds what the first run held.
    ProgramRun run(folder);
    ASSERT_TRUE(run.start());
    run.frames(3);
    const Observed second = observe(run);
    run.pressCloseButton();
    run.frames(3);
    run.shutDown();
    const std::string secondLog = readAll(fs::path(folder) / "game.log");
    EXPECT_TRUE(linesAbout(secondLog, name).empty()) << joined(linesAbout(secondLog, name));
    EXPECT_EQ(second.records, first.records);
    EXPECT_EQ(second.keptLevel, first.keptLevel);
    EXPECT_EQ(second.settings.volume, first.settings.volume);
    EXPECT_EQ(second.settings.level, first.settings.level);
    EXPECT_EQ(second.settings.sound, first.settings.sound);
    EXPECT_EQ(second.settings.dragons, first.settings.dragons);
}

// Rotation 0 cuts only the end of the text; other rotations also move the
// cut's missing part to the front, where it mangles the first keys.
const DamageCase kCases[] = {
    {"SettingsCutNearTheEnd", Target::Settings, Damage::Truncated, 0.9, 0, "data/dx.cfg: damaged (", 6},
    {"SettingsCutInTheMiddle", Target::Settings, Damage::Truncated, 0.5, 13, "data/dx.cfg: damaged (", 1},
    {"SettingsCutToOneByte", Target::Settings, Damage::Truncated, 0.0, 13, "data/dx.cfg: damaged (empty)", 0},
    {"SettingsGarbage", Target::Settings, Damage::Garbage, 0, 0, "data/dx.cfg: damaged (", 0},
    {"SettingsEmpty", Target::Settings, Damage::Empty, 0, 0, "data/dx.cfg: damaged (empty)", 0},
    {"SettingsFolder", Target::Settings, Damage::Folder, 0, 0, "data/dx.cfg: cannot be read (Is a directory)", 0},
    {"SavedGameCutNearTheEnd", Target::SavedGame, Damage::Truncated, 0.95, 0, "data/saved.dat: damaged (", 1},
    {"SavedGameCutInTheMiddle", Target::SavedGame, Damage::Truncated, 0.5, 41, "data/saved.dat: damaged (", 0},
    {"SavedGameGarbage", Target::SavedGame, Damage::Garbage, 0, 0, "data/saved.dat: damaged (", 0},
    {"SavedGameEmpty", Target::SavedGame, Damage::Empty, 0, 0, "data/saved.dat: damaged (empty)", 0},
    {"SavedGameFolder", Target::SavedGame, Damage::Folder, 0, 0, "data/saved.dat: cannot be read (Is a directory)", 0},
    {"ScoresCutNearTheEnd", Target::ScoreTable, Damage::Truncated, 0.9, 0, "data/top7.tbl: damaged (", 14},
    {"ScoresCutInTheMiddle", Target::ScoreTable, Damage::Truncated, 0.5, 57, "data/top7.tbl: damaged (", 5},
    {"ScoresGarbage", Target::ScoreTable, Damage::Garbage, 0, 0, "data/top7.tbl: damaged (", 0},
    {"ScoresEmpty", Target::ScoreTable, Damage::Empty, 0, 0, "data/top7.tbl: damaged (empty)", 0},
    {"ScoresFolder", Target::ScoreTable, Damage::Folder, 0, 0, "data/top7.tbl: cannot be read (Is a directory)", 0},
    {"PackCutInTheMiddle", Target::Pack, Damage::Truncated, 0.5, 0, "data/data.pk: entry runs past the end of the file", 0},
    {"PackCutToOneByte", Target::Pack, Damage::Truncated, 0.0, 0, "data/data.pk: not an archive", 0},
    {"PackGarbage", Target::Pack, Damage::Garbage, 0, 0, "data/data.pk: not an archive", 0},
    {"PackGarbageAfterItsMagic", Target::Pack, Damage::GarbageAfterMagic, 0, 0, "data/data.pk: ", 0},
    {"PackEmpty", Target::Pack, Damage::Empty, 0, 0, "data/data.pk: not an archive", 0},
    {"PackFolder", Target::Pack, Damage::Folder, 0, 0, "data/data.pk: cannot be read (Is a directory)", 0},
};

INSTANTIATE_TEST_SUITE_P(EveryFileAndDamage, DamagedFileAtStart, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<DamageCase>& info) { return std::string(info.param.name); });

}  // namespace
