// Saves of the settings, the saved game and the score table that do not get
// to finish: a writer killed between writing and renaming, writers killed at
// random moments, a disk that is full and a folder that is read-only. After
// each, the file on disk must read back as exactly the old contents or
// exactly the new ones, never a mix, and failed saves must leave no
// temporary file behind.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <ostream>
#include <random>
#include <thread>

#include "build_settings.h"
#include "files/file_io.h"
#include "files/paths.h"
#include "files/property_file.h"
#include "screens/score_table.h"

namespace fs = std::filesystem;

namespace {

struct SavedFile {
    const char* name;
    const char* path;
    const char* key;
};

// Test listings show the case by its name.
void PrintTo(const SavedFile& c, std::ostream* out) { *out << c.name; }


const SavedFile kSavedFiles[] = {
    {"Settings", "data/dx.cfg", BuildSettings::kConfigKey},
    {"SavedGame", "data/saved.dat", BuildSettings::kSaveKey},
    {"ScoreTable", "data/top7.tbl", BuildSettings::kScoreKey},
};

int keyLength(const char* key) { return static_cast<int>(std::strlen(key)); }

// Contents of the kind each file holds, told apart by a version number that
// reaches every key. The padding makes a write take long enough for kills to
// land in the middle of it.
CPropertyFile contents(const SavedFile& file, int version) {
    CPropertyFile store;
    const std::string padding(48 * 1024, static_cast<char>('a' + version % 26));
    if (std::strcmp(file.name, "Settings") == 0) {
        for (const char* key : {"m_window_width", "m_window_height", "x", "y", "m_sound", "m_hints", "m_sound_invert",
                                "m_is_full_screen_loaded", "m_music_volume", "m_show_dragons", "m_level"})
            store.setInt(key, version);
    } else if (std::strcmp(file.name, "SavedGame") == 0) {
        store.setString("menudata.gamename", "filler game");
        store.setInt("game.m_level", version % 100 + 1);
        store.setInt("game.m_lives", version);
        store.setString("field.field", std::to_string(version) + " 0 3 ");
    } else {
        CScoreTable table(2);
        for (int r = 0; r < CScoreTable::kRecords; ++r) table.insert(0, version * 10 + 7 - r, "Player " + std::to_string(r));
        table.store(store);
    }
    store.setString("padding", padding);
    return store;
}

class ScratchFolder {
public:
    explicit ScratchFolder(const std::string& name)
        : m_path(fs::temp_directory_path() / ("velmora-save-" + name + "-" + std::to_string(getpid()))) {
        fs::remove_all(m_path);
        fs::create_directories(m_path / "data");
        Paths::setRootDirectory(m_path.string());
    }
    ~ScratchFolder() {
        Paths::setRootDirectory("");
        fs::permissions(m_path / "data", fs::perms::owner_all, fs::perm_options::add);
        fs::remove_all(m_path);
    }
    const fs::path& path() const { return m_path; }

private:
    fs::path m_path;
};

bool save(const SavedFile& file, int version, std::string* why = nullptr) {
    return contents(file, version).save(file.path, file.key, keyLength(file.key), why);
}

// The version the file on disk holds: -1 when it does not read back as
// exactly one of the versions the test wrote.
int versionOnDisk(const SavedFile& file, std::initializer_list<int> candidates) {
    CPropertyFile loaded;
    if (!loaded.load(file.path, true, file.key, keyLength(file.key))) return -1;
    for (int version : candidates) {
        if (loaded.values() == contents(file, version).values()) return version;
    }
    return -1;
}

// Temporary files of saves of this file that are still in its folder.
int leftoverCount(const fs::path& folder, const SavedFile& file) {
    const std::string prefix = fs::path(file.path).filename().string() + ".";
    int count = 0;
    for (const auto& entry : fs::directory_iterator(folder / "data")) {
        const std::string name = entry.path().filename().string();
        if (name.size() == prefix.size() + 6 && name.compare(0, prefix.size(), prefix) == 0) ++count;
    }
    return count;
}

// Runs body in a child process and answers how the child ended.
template <class Body>
int inChild(Body body) {
    const pid_t child = fork();
    if (child == 0) {
        body();
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return status;
}

void killSelf(const std::string& /*temporaryPath*/) { raise(SIGKILL); }

class InterruptedSave : public ::testing::TestWithParam<SavedFile> {};

TEST_P(InterruptedSave, AWriterKilledBeforeItsRenameLeavesTheOldFileAndTheNextSaveClearsUp) {
    const SavedFile& file = GetParam();
    ScratchFolder folder(std::string("hook-") + file.name);
    ASSERT_TRUE(save(file, 1));

    const int status = inChild([&] {
        FileIo::setBeforeRenameHook(&killSelf);
        save(file, 2);
    });
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the writer was not stopped at its rename";
    EXPECT_EQ(versionOnDisk(file, {1, 2}), 1);
    // The complete temporary file stays behind the killed writer...
    EXPECT_EQ(leftoverCount(folder.path(), file), 1);

    // ...until the next save that succeeds.
    ASSERT_TRUE(save(file, 3));
    EXPECT_EQ(versionOnDisk(file, {1, 2, 3}), 3);
    EXPECT_EQ(leftoverCount(folder.path(), file), 0);
}

// Each round, a child saves the next version over the current one and is
// killed after a random delay up to about one whole save. The file must then
// hold the old version or the new one.
TEST_P(InterruptedSave, WritersKilledAtRandomMomentsLeaveTheOldOrTheNewFileWhole) {
    const SavedFile& file = GetParam();
    ScratchFolder folder(std::string("kill-") + file.name);
    ASSERT_TRUE(save(file, 0));

    // How long a child takes to start, save and end, for the delay range.
    const auto started = std::chrono::steady_clock::now();
    constexpr int kTimingRounds = 5;
    for (int i = 0; i < kTimingRounds; ++i) inChild([&] { save(file, 0); });
    const auto wholeSaveUs = std::chrono::duration_cast<std::chrono::microseconds>(
                                 std::chrono::steady_clock::now() - started).count() / kTimingRounds;

    constexpr int kKills = 150;
    std::mt19937 random(20261215);
    std::uniform_int_distribution<long> delayUs(0, std::max<long>(1, static_cast<long>(wholeSaveUs * 5 / 4)));
    int version = 0;
    int keptOld = 0;
    int gotNew = 0;
    int cutMidSave = 0;  // kills that left a temporary file: the save had begun
    for (int round = 0; round < kKills; ++round) {
        const int next = version + 1;
        const int leftoversBefore = leftoverCount(folder.path(), file);
        const pid_t child = fork();
        if (child == 0) {
            save(file, next);
            _exit(0);
        }
        std::this_thread::sleep_for(std::chrono::microseconds(delayUs(random)));
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
        const int found = versionOnDisk(file, {version, next});
        ASSERT_NE(found, -1) << "round " << round << ": the file is neither version " << version << " nor " << next;
        (found == version ? keptOld : gotNew) += 1;
        if (leftoverCount(folder.path(), file) > leftoversBefore) ++cutMidSave;
        version = found;
    }
    std::printf("%s: %d kills, %d left the old file (%d of them mid-save), %d the new one (delays up to %ld us)\n",
                file.name, kKills, keptOld, cutMidSave, gotNew, static_cast<long>(wholeSaveUs * 5 / 4));
    RecordProperty("kept_old", keptOld);
    RecordProperty("got_new", gotNew);
    RecordProperty("cut_mid_save", cutMidSave);

    // Whatever killed writers left behind goes with the next good save.
    ASSERT_TRUE(save(file, version + 1));
    EXPECT_EQ(versionOnDisk(file, {version + 1}), version + 1);
    EXPECT_EQ(leftoverCount(folder.path(), file), 0);
}

// A disk that takes only the first kilobyte of a file: the save fails and
// says why, the old file stays whole, and no temporary file is left.
TEST_P(InterruptedSave, AFullDiskFailsTheSaveAndKeepsTheOldFile) {
    const SavedFile& file = GetParam();
    ScratchFolder folder(std::string("full-") + file.name);
    ASSERT_TRUE(save(file, 1));

    const int status = inChild([&] {
        // Past the limit a write fails with EFBIG instead of ending the process.
        signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{1024, 1024};
        setrlimit(RLIMIT_FSIZE, &limit);
        std::string why;
        if (save(file, 2, &why)) _exit(1);
        _exit(why == std::strerror(EFBIG) ? 0 : 2);
    });
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: the save claimed success; 2: it gave the wrong reason";
    EXPECT_EQ(versionOnDisk(file, {1, 2}), 1);
    EXPECT_EQ(leftoverCount(folder.path(), file), 0);
}

// A folder the player may not write to: the save fails with the system's
// reason and the old file stays. The superuser writes anywhere, so the child
// gives up its rights first when the tests run as root.
TEST_P(InterruptedSave, AReadOnlyFolderFailsTheSaveAndKeepsTheOldFile) {
    const SavedFile& file = GetParam();
    ScratchFolder folder(std::string("readonly-") + file.name);
    ASSERT_TRUE(save(file, 1));
    fs::permissions(folder.path() / "data", fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                                 fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);

    const int status = inChild([&] {
        constexpr uid_t kNobody = 65534;
        if (geteuid() == 0 && (setgid(kNobody) != 0 || setuid(kNobody) != 0)) _exit(3);
        std::string why;
        if (save(file, 2, &why)) _exit(1);
        _exit(why == std::strerror(EACCES) ? 0 : 2);
    });
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: the save claimed success; 2: it gave the wrong reason; 3: no user to become";
    EXPECT_EQ(versionOnDisk(file, {1, 2}), 1);
    EXPECT_EQ(leftoverCount(folder.path(), file), 0);
}

INSTANTIATE_TEST_SUITE_P(EverySavedFile, InterruptedSave, ::testing::ValuesIn(kSavedFiles),
                         [](const ::testing::TestParamInfo<SavedFile>& info) { return std::string(info.param.name); });

}  // namespace
