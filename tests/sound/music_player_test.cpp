/*
 * Runs a CMusicPlayer on small generated modules, with a hand-pulled output in place of a device.
 * Starting a track loads its module through the reader and puts sound in the mixer's music queue;
 * pulling empties that queue, and poll keeps the music going, moves to the next track or tries the
 * next entry after a failed load. The tests set a playlist and open the output before they play,
 * and read counts show which files were really asked for.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "files/paths.h"
#include "files/resource_pack.h"
#include "offline_output.h"
#include "sound/music_player.h"
#include "xm_builder.h"

namespace {

// Module files by name, counting every read so tests see each load attempt.
class FakeMusicFolder {
public:
    void add(const std::string& name, std::vector<unsigned char> bytes) { m_files[name] = std::move(bytes); }
    CMusicPlayer::FileReader reader() {
        // The reader keeps a pointer to this folder, so the folder must outlive the player that
        // holds it. Reads are counted before the lookup, so a missing file counts as an attempt
        // too.
        return [this](const std::string& name, std::vector<unsigned char>& bytes) {
            ++m_reads[name];
            ++m_totalReads;
            auto it = m_files.find(name);
            if (it == m_files.end()) return false;
            bytes = it->second;
            return true;
        };
    }
    int reads(const std::string& name) const {
        // A lookup with find leaves the map unchanged; a name never asked for gives 0.
        auto it = m_reads.find(name);
        return it == m_reads.end() ? 0 : it->second;
    }
    int totalReads() const { return m_totalReads; }

private:
    std::map<std::string, std::vector<unsigned char>> m_files;
    std::map<std::string, int> m_reads;
    int m_totalReads = 0;
};

// 735 frames, a whole number, so 60 calls of frame() play exactly one second.
constexpr size_t kFrameOf60Hz = 44100 / 60;

class MusicPlayerTest : public ::testing::Test {
protected:
    // Tracks of 16 rows at 6 ticks: about two seconds each.
    std::vector<std::string> addTracks(int count, int rows = 16, int ticks = 6) {
        std::vector<std::string> names;
        for (int i = 0; i < count; ++i) {
            names.push_back("music/track" + std::to_string(i) + ".xm");
            // A tick lasts 20 ms, so 16 rows of 6 ticks make 96 ticks, or 1.92 seconds.
            m_folder.add(names.back(), buildTinyXm(rows, ticks));
        }
        return names;
    }
    // One frame of the game: the device plays a 60th of a second, the game polls.
    std::vector<int16_t> frame() {
        // Pulling comes first so that poll sees the queue as the device left it.
        auto out = m_output.pull(kFrameOf60Hz);
        m_player.poll();
        return out;
    }

    FakeMusicFolder m_folder;
    COfflineOutput m_output;
    // Declared last because it is built from the two members above; it is also destroyed before
    // them.
    CMusicPlayer m_player{m_output, m_folder.reader()};
};

TEST_F(MusicPlayerTest, PlayTrackStartsTheFirstTrackWhateverNumberIsGiven) {
    m_player.setPlaylist(addTracks(5));
    m_player.openOutput();
    m_player.setVolume(40);
    m_player.playTrack(3);
    EXPECT_EQ(m_player.currentTrack(), 0);
    EXPECT_TRUE(m_player.isPlaying());
    EXPECT_EQ(m_folder.reads("music/track0.xm"), 1);
    // Track 3 is not even loaded: the number passed in has no say in which track starts.
    EXPECT_EQ(m_folder.reads("music/track3.xm"), 0);
}

TEST_F(MusicPlayerTest, NextTrackWrapsFromTheLastToTheFirst) {
    m_player.setPlaylist(addTracks(5));
    m_player.openOutput();
    m_player.playTrack(0);
    std::vector<int> order;
    for (int i = 0; i < 5; ++i) {
        // -1 asks for the track after the current one; from track 4 that is track 0.
        m_player.playTrack(-1);
        order.push_back(m_player.currentTrack());
    }
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 4, 0}));
}

TEST_F(MusicPlayerTest, AFinishedModuleIsFollowedByTheNextAndTheLastByTheFirst) {
    // Two short tracks: 4 rows at 2 ticks, 160 ms each.
    m_player.setPlaylist(addTracks(2, 4, 2));
    m_player.openOutput();
    m_player.playTrack(0);
    std::vector<int> order = {m_player.currentTrack()};
    // The limit of 120 frames, two seconds, ends the loop if the player never moves on; the tracks
    // need only a fraction of that.
    for (int i = 0; i < 120 && order.size() < 3; ++i) {
        frame();
        if (m_player.currentTrack() != order.back()) order.push_back(m_player.currentTrack());
    }
    EXPECT_EQ(order, (std::vector<int>{0, 1, 0}));
    // Coming back to track 0 reads its file again; the module is not kept from the first time.
    EXPECT_EQ(m_folder.reads("music/track0.xm"), 2);
}

TEST_F(MusicPlayerTest, ARenderedModuleIsAudibleAndFollowsTheVolume) {
    m_player.setPlaylist(addTracks(1));
    m_player.openOutput();
    auto loudness = [this](int volume) {
        m_player.setVolume(volume);
        // Starting the only track again plays it from the top, so both volumes are measured over
        // the same quarter second of the tune: 15 * 735 = 11025 frames.
        m_player.playTrack(0);
        std::vector<int16_t> played;
        for (int i = 0; i < 15; ++i) {
            const auto out = frame();
            played.insert(played.end(), out.begin(), out.end());
        }
        return rms(played);
    };
    const double full = loudness(64);
    const double quarter = loudness(16);
    EXPECT_GT(full, 1000.0);
    EXPECT_GT(quarter, 100.0);
    // Amplitude is proportional to the volume: 16 / 64 = 0.25.
    EXPECT_NEAR(quarter / full, 0.25, 0.05);
}

TEST_F(MusicPlayerTest, VolumeIsHeldTo64) {
    m_player.openOutput();
    m_player.setVolume(80);
    EXPECT_EQ(m_player.volume(), 64);
}

TEST_F(MusicPlayerTest, VolumeZeroSwitchesMusicOffAndANewVolumeRestartsWithTheNextTrack) {
    m_player.setPlaylist(addTracks(3));
    m_player.openOutput();
    m_player.setVolume(40);
    m_player.playTrack(0);
    m_player.setVolume(0);
    EXPECT_FALSE(m_player.isPlaying());
    EXPECT_FALSE(m_player.isEnabled());
    EXPECT_EQ(m_output.pull(10), std::vector<int16_t>(20, 0)) << "stopping drops the queued music";
    m_player.playTrack(-1);  // music off: nothing starts
    EXPECT_FALSE(m_player.isPlaying());
    // Leaving volume zero starts the music by itself, without playTrack, and goes on to track 1
    // instead of resuming track 0.
    m_player.setVolume(40);
    EXPECT_TRUE(m_player.isPlaying());
    EXPECT_EQ(m_player.currentTrack(), 1);
    EXPECT_EQ(m_player.volume(), 40);
}

TEST_F(MusicPlayerTest, LosingTheFocusStopsAndRegainingItStartsTheNextTrack) {
    m_player.setPlaylist(addTracks(3));
    m_player.openOutput();
    m_player.playTrack(0);
    m_player.followFocus(false);
    EXPECT_FALSE(m_player.isPlaying());
    // The queue is emptied as well, so no rest of the old track is heard after the focus is lost.
    EXPECT_EQ(m_output.mixer().queuedMusicFrames(), 0u);
    m_player.followFocus(true);
    EXPECT_TRUE(m_player.isPlaying());
    EXPECT_EQ(m_player.currentTrack(), 1);
    // No poll has run since the focus came back, so starting the track must itself have queued
    // sound.
    EXPECT_GT(rms(m_output.pull(4410)), 100.0);
}

TEST_F(MusicPlayerTest, BrokenEntriesAreSkippedOneLoadAttemptPerPoll) {
    auto tracks = addTracks(1);
    // This entry is read without trouble but is no module, while the missing one fails in the
    // reader; both kinds of failure must be skipped.
    m_folder.add("music/garbage.xm", std::vector<unsigned char>(300, 0x5A));
    m_player.setPlaylist({"music/missing.xm", "music/garbage.xm", tracks[0]});
    m_player.openOutput();
    // Makes one attempt and returns. Each poll then tries one more entry, so a broken playlist
    // costs at most one load per frame.
    m_player.playTrack(0);
    EXPECT_EQ(m_folder.totalReads(), 1);
    EXPECT_FALSE(m_player.isPlaying());
    frame();
    EXPECT_EQ(m_folder.totalReads(), 2);
    frame();
    EXPECT_EQ(m_folder.totalReads(), 3);
    EXPECT_TRUE(m_player.isPlaying());
    EXPECT_EQ(m_player.currentTrack(), 2);
}

TEST_F(MusicPlayerTest, APlaylistThatFailsEntirelyStopsTryingUntilPlaylistOrVolumeChanges) {
    m_player.setPlaylist({"music/a.xm", "music/b.xm", "music/c.xm"});
    m_player.openOutput();
    m_player.setVolume(40);
    m_player.playTrack(0);
    for (int i = 0; i < 100; ++i) {
        frame();
        m_player.followFocus(true);  // the frame loop asks for the next track every frame
    }
    // One read per entry: after a full round of failures neither poll nor followFocus touches the
    // files again.
    EXPECT_EQ(m_folder.totalReads(), 3);
    EXPECT_TRUE(m_player.hasGivenUp());

    m_player.setVolume(30);
    m_player.followFocus(true);
    // The new volume allows another try, but these two calls together make only one read.
    EXPECT_EQ(m_folder.totalReads(), 4);

    m_folder.add("music/d.xm", buildTinyXm(16, 6));
    m_player.setPlaylist({"music/d.xm"});
    // Setting a playlist is enough to clear the given-up state, before anything is played.
    EXPECT_FALSE(m_player.hasGivenUp());
    m_player.playTrack(0);
    EXPECT_TRUE(m_player.isPlaying());
}

TEST(MusicPlayerFromTheGameFiles, PlaysALooseModuleThroughTheMainPack) {
    const auto root = std::filesystem::path(VELMORA_TEST_OUTPUT_DIR) / "music_from_pack";
    // Clears what an earlier run left behind, so the module found is the one written here.
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root / "music");
    const std::vector<unsigned char> module = buildTinyXm(16, 6);
    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before the player reads it.
    std::ofstream(root / "music/menu.xm", std::ios::binary)
        .write(reinterpret_cast<const char*>(module.data()), static_cast<std::streamsize>(module.size()));
    Paths::setRootDirectory(root.string());

    CMainPack pack;  // no archive: the loose files of root
    COfflineOutput output;
    CMusicPlayer player(output, &CMusicPlayer::readFromMainPack);
    player.setPlaylist({"music/menu.xm"});
    player.openOutput();
    player.playTrack(0);
    EXPECT_TRUE(player.isPlaying());
    EXPECT_GT(rms(output.pull(4410)), 100.0);
    // The root directory is shared by the whole process, so it is put back for later tests. The
    // checks above are EXPECTs, which let the test run on to this line when they fail.
    Paths::setRootDirectory("");
}

TEST(MusicPlayerWithoutOutput, DoesNothingAtAll) {
    FakeMusicFolder folder;
    folder.add("music/a.xm", buildTinyXm(16, 6));
    // With false, open() fails and the output stays closed.
    COfflineOutput noDevice(false);
    CMusicPlayer player(noDevice, folder.reader());
    player.openOutput();
    EXPECT_FALSE(player.isOutputOpen());
    player.setPlaylist({"music/a.xm"});
    player.setVolume(20);
    player.playTrack(0);
    player.poll();
    EXPECT_FALSE(player.isPlaying());
    // The 20 was ignored while the output is closed: the volume still reads 100, which lies above
    // the 64 that setVolume allows.
    EXPECT_EQ(player.volume(), 100);
    EXPECT_EQ(folder.totalReads(), 0);
}

}  // namespace
