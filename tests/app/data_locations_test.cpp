/*
 * Checks where the game looks for its data, where it writes its own files, and how those folders
 * are made. The search and the XDG rules get their surroundings passed in, a variable lookup and a
 * test for data, so those tests run on invented paths and never touch the disk. The fixture tests
 * work on real folders below a temporary root that is made before each test and removed after it.
 * The last test asks about the running test program itself.
 */
#include "app/startup/data_locations.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "build_settings.h"

namespace fs = std::filesystem;
using DataLocations::Source;

namespace {

// Stands in for getenv: an unset name gives a null pointer, while a variable set to "" gives a
// pointer to an empty string, a difference the search and XDG tests rely on. The map is moved into
// the lambda, so the returned pointer stays good only as long as the lookup object that was asked.
DataLocations::GetEnv environment(std::map<std::string, std::string> values) {
    return [values = std::move(values)](const char* name) -> const char* {
        const auto found = values.find(name);
        return found == values.end() ? nullptr : found->second.c_str();
    };
}

// lexically_normal folds ".." and "." in the text alone, so /opt/game need not exist. A relative
// part of "../x", for example, would give "/opt/game/x". The result has to match the folder
// findData reports letter for letter.
const std::string kInstalledData =
    (fs::path("/opt/game/bin") / BuildSettings::kInstalledDataFromProgram).lexically_normal().string();

TEST(DataLocationsTest, TheFirstFolderWithDataInTheSearchOrderIsChosen) {
    struct Case {
        const char* what;
        std::string option;
        std::map<std::string, std::string> env;
        std::set<std::string> withData;
        Source source;
        std::string folder;
        bool besideData;
    };
    // The first row has data in both places and shows that the program's own folder comes before
    // the installed one. The variable is written "/d/env/" but expected back as "/d/env", without
    // the slash at the end.
    const Case cases[] = {
        {"build folder", "", {}, {"/opt/game/bin", kInstalledData}, Source::BesideProgram, "/opt/game/bin", true},
        {"installed copy", "", {}, {kInstalledData}, Source::Installed, kInstalledData, false},
        {"option first", "/d/opt", {{"VELMORA_DATA_DIR", "/d/env"}}, {"/d/opt", "/d/env", "/opt/game/bin"},
         Source::Option, "/d/opt", false},
        {"variable before the program's folder", "", {{"VELMORA_DATA_DIR", "/d/env/"}}, {"/d/env", "/opt/game/bin"},
         Source::Variable, "/d/env", false},
        {"empty variable is unset", "", {{"VELMORA_DATA_DIR", ""}}, {kInstalledData}, Source::Installed,
         kInstalledData, false},
        // A named folder without data is reported, not silently replaced.
        {"named folder without data", "/d/empty", {}, {"/opt/game/bin"}, Source::NotFound, "", false},
        {"nothing anywhere", "", {}, {}, Source::NotFound, "", false},
    };
    for (const Case& c : cases) {
        // The lambda replaces the look at the disk: a folder holds data if its exact text is in
        // withData. For the row with "/d/env/" the set has only "/d/env", so the slash must be
        // gone before the folder is asked about, not just in the result.
        const DataLocations::DataChoice choice = DataLocations::findData(
            {"/opt/game/bin", c.option, environment(c.env)},
            [&c](const std::string& folder) { return c.withData.count(folder) > 0; });
        EXPECT_EQ(choice.source, c.source) << c.what;
        EXPECT_EQ(choice.dataFolder, c.folder) << c.what;
        EXPECT_EQ(DataLocations::writesBesideData(choice), c.besideData) << c.what;
    }
}

TEST(DataLocationsTest, NotFoundMessageNamesEveryFolderLookedAt) {
    const DataLocations::DataChoice choice =
        DataLocations::findData({"/opt/game/bin", "", environment({})}, [](const std::string&) { return false; });
    // With neither option nor variable there are two candidates, the program's folder and the
    // installed one, and both must be listed although neither held data.
    ASSERT_EQ(choice.searched.size(), 2u);
    const std::string text = DataLocations::notFoundMessage(choice);
    EXPECT_NE(text.find("/opt/game/bin"), std::string::npos);
    EXPECT_NE(text.find(kInstalledData), std::string::npos);
    // The variable is named even though it is unset here, so the player learns of a way to point
    // at the data.
    EXPECT_NE(text.find("VELMORA_DATA_DIR"), std::string::npos);
}

// The settings folder follows XDG_CONFIG_HOME, progress XDG_DATA_HOME and the log XDG_STATE_HOME,
// each with "velmora" added: "/s/" gives "/s/velmora", with one slash. Without HOME and the
// variables all three are empty strings, not paths that begin at the root.
TEST(DataLocationsTest, XdgFoldersFollowTheVariablesOrTheirDefaults) {
    struct Case {
        const char* what;
        std::map<std::string, std::string> env;
        DataLocations::WrittenFolders expected;
    };
    const Case cases[] = {
        {"defaults under home",
         {{"HOME", "/home/ann"}},
         {"/home/ann/.config/velmora", "/home/ann/.local/share/velmora", "/home/ann/.local/state/velmora"}},
        {"variables win",
         {{"HOME", "/home/ann"}, {"XDG_CONFIG_HOME", "/c"}, {"XDG_DATA_HOME", "/d"}, {"XDG_STATE_HOME", "/s/"}},
         {"/c/velmora", "/d/velmora", "/s/velmora"}},
        // The rules ignore an empty or relative value.
        {"empty and relative values are ignored",
         {{"HOME", "/home/ann"}, {"XDG_CONFIG_HOME", ""}, {"XDG_DATA_HOME", "rel/data"}},
         {"/home/ann/.config/velmora", "/home/ann/.local/share/velmora", "/home/ann/.local/state/velmora"}},
        {"no home and no variables", {}, {"", "", ""}},
    };
    for (const Case& c : cases) {
        const DataLocations::WrittenFolders folders = DataLocations::xdgFolders(environment(c.env));
        EXPECT_EQ(folders.settings, c.expected.settings) << c.what;
        EXPECT_EQ(folders.progress, c.expected.progress) << c.what;
        EXPECT_EQ(folders.log, c.expected.log) << c.what;
    }
}

// Gives each test an empty folder of its own. The process id in the name keeps test programs
// running at the same time apart, and SetUp first clears whatever an earlier process with the same
// id left behind.
class DataLocationsFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_root = fs::temp_directory_path() / ("velmora-locations-" + std::to_string(getpid()));
        fs::remove_all(m_root);
        fs::create_directories(m_root);
    }
    void TearDown() override {
        // The owner's rights are put back before the removal, since a folder without write or
        // search permission cannot be emptied by an ordinary user.
        fs::permissions(m_root, fs::perms::owner_all, fs::perm_options::add);
        fs::remove_all(m_root);
    }
    fs::path m_root;
};

TEST_F(DataLocationsFolderTest, MissingFoldersAreMadePrivate) {
    const fs::path target = m_root / "state" / "velmora";
    std::string why;
    ASSERT_TRUE(DataLocations::makeFolders(target.string(), &why)) << why;
    // Two levels are missing here, and the one in between must be as private as the target itself.
    for (const fs::path& made : {m_root / "state", target}) {
        struct stat info {};
        ASSERT_EQ(::stat(made.c_str(), &info), 0);
        // The mask keeps the nine permission bits and drops the file type, which st_mode also
        // carries: a folder's 040700 becomes 0700.
        EXPECT_EQ(info.st_mode & 0777, 0700u) << made;
    }
    EXPECT_TRUE(DataLocations::makeFolders(target.string()));  // already there
}

TEST_F(DataLocationsFolderTest, AFileInTheWayIsReported) {
    std::FILE* file = std::fopen((m_root / "taken").c_str(), "w");
    ASSERT_NE(file, nullptr);
    std::fclose(file);
    std::string why;
    // "taken" is a plain file, so no folder can be made below it, and the reason has to name it.
    EXPECT_FALSE(DataLocations::makeFolders((m_root / "taken" / "velmora").string(), &why));
    EXPECT_NE(why.find("taken"), std::string::npos) << why;
    // An empty path, which xdgFolders gives when there is no home, is a failure too.
    EXPECT_FALSE(DataLocations::makeFolders("", &why));
}

// Walks one folder through its states: empty, with a bare "data" folder, with the pack in it, and
// with the pack replaced by "mui". Only the last two count as data. The pack made here has no
// bytes and the "mui" folder no files, so it is their presence that decides, not their content.
TEST_F(DataLocationsFolderTest, DataIsThePackOrTheLooseInterfaceFolder) {
    EXPECT_FALSE(DataLocations::holdsData(m_root.string()));
    fs::create_directories(m_root / "data");
    EXPECT_FALSE(DataLocations::holdsData(m_root.string()));
    std::fclose(std::fopen((m_root / "data" / "data.pk").c_str(), "w"));
    EXPECT_TRUE(DataLocations::holdsData(m_root.string()));
    fs::remove(m_root / "data" / "data.pk");
    fs::create_directories(m_root / "mui");
    EXPECT_TRUE(DataLocations::holdsData(m_root.string()));
}

TEST(DataLocationsTest, TheRunningProgramsFolderIsThisTestsFolder) {
    const std::string folder = DataLocations::runningProgramFolder();
    ASSERT_FALSE(folder.empty());
    // Ties the test to the program's file name: if the test binary is renamed, this name must
    // change with it.
    EXPECT_TRUE(fs::exists(fs::path(folder) / "app_tests"));
}

}  // namespace
