// The real program run from loose data folders with one file taken away: the
// font, the splash picture, the menu background, a ball skin, a sound effect,
// the menu music or a level. It must reach the menu, start a game and play on,
// and "game.log" must name what was missing. A level whose file is missing
// cannot be started: the level choice refuses it and says so.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <fstream>
#include <sstream>

#include "game/rules/field.h"
#include "game/game_screen.h"
#include "../e2e/program_run.h"
#include "screens/level_select_window.h"
#include "screens/main_menu_screen.h"
#include "ui/button.h"

namespace fs = std::filesystem;

namespace {

struct MissingCase {
    const char* name;
    const char* missing;  // path in the data tree
    bool levelRefused;    // the level choice must refuse to start level 1
};

// Test listings show the case by its name.
void PrintTo(const MissingCase& c, std::ostream* out) { *out << c.name; }


// A run folder without the pack whose loose folders hold links to every file
// of the built data tree except the missing one.
std::string makeFolderWithout(const std::string& name, const fs::path& missing) {
    const fs::path data(VELMORA_DATA_DIR);
    const fs::path folder = fs::temp_directory_path() / ("velmora-missing-" + name + "-" + std::to_string(getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder / "data");
    for (const char* sub : {"dat", "mui", "music", "wav", "levels"}) {
        for (const auto& entry : fs::recursive_directory_iterator(data / sub)) {
            const fs::path relative = fs::relative(entry.path(), data);
            if (entry.is_directory()) {
                fs::create_directories(folder / relative);
            } else if (relative != missing) {
                fs::create_directories(folder / relative.parent_path());
                fs::create_symlink(entry.path(), folder / relative);
            }
        }
    }
    return folder.string();
}

std::string readAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

template <class Widget>
void clickWidget(ProgramRun& run, const Widget& widget) {
    run.click(widget.m_x + widget.m_width / 2.0f, widget.m_y + widget.m_height / 2.0f);
}

class MissingDataFile : public ::testing::TestWithParam<MissingCase> {
protected:
    void SetUp() override {
        if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "needs an X display";
        ASSERT_TRUE(fs::exists(fs::path(VELMORA_DATA_DIR) / GetParam().missing)) << "no such data file to take away";
        folder = makeFolderWithout(GetParam().name, GetParam().missing);
    }
    void TearDown() override {
        if (!folder.empty()) fs::remove_all(folder);
    }
    std::string folder;
};

TEST_P(MissingDataFile, TheGameStartsAndPlaysOnAndTheLogNamesTheFile) {
    const MissingCase& c = GetParam();
    {
        ProgramRun run(folder);
        ASSERT_TRUE(run.start());
        run.frames(10);
        CMainMenuScreen& menu = run.menu();
        ASSERT_EQ(run.inputReceiver(), &menu) << "the menu is not shown";

        clickWidget(run, *menu.m_game_btn);
        ASSERT_TRUE(run.runUntil([&] { return run.inputReceiver() == menu.levelSelectWindow(); }, 60));
        run.frames(10);
        CLevelSelectWindow& choice = *menu.levelSelectWindow();
        ASSERT_EQ(choice.chosenLevel(), 1);
        clickWidget(run, *choice.m_ok_btn);
        run.frames(10);
        if (c.levelRefused) {
            EXPECT_EQ(run.gameScreen(), nullptr);
            EXPECT_EQ(run.inputReceiver(), static_cast<CScreen*>(&choice)) << "the level choice closed";
            // The player can still pick a level that is there.
            clickWidget(run, *choice.m_next_btn);
            run.frames(2);
            ASSERT_EQ(choice.chosenLevel(), 2);
            clickWidget(run, *choice.m_ok_btn);
        }
        ASSERT_TRUE(run.runUntil([&] { return run.gameScreen() != nullptr; }, 60)) << "no game started";
        CGameScreen& game = *run.gameScreen();
        // The opening hint of a first start, then the board plays.
        run.frames(30);
        run.click(400, 300);
        ASSERT_TRUE(run.runUntil([&] { return game.game().board()->state() == CField::Play; }, 400));
        run.frames(60);
        EXPECT_EQ(game.boardLevel(), c.levelRefused ? 2 : 1);
        run.pressCloseButton();
        run.frames(3);
        ASSERT_TRUE(run.quit());
        run.shutDown();
    }
    const std::string log = readAll(fs::path(folder) / "game.log");
    EXPECT_NE(log.find(c.missing), std::string::npos) << "game.log does not name " << c.missing << ":\n" << log;
    std::istringstream lines(log);
    for (std::string line; std::getline(lines, line);) {
        if (line.find(c.missing) != std::string::npos) std::printf("game.log: %s\n", line.c_str());
    }
    if (c.levelRefused) {
        EXPECT_NE(log.find("Level 1 cannot be played"), std::string::npos) << log;
    }
}

const MissingCase kCases[] = {
    {"Font", "mui/font.tga", false},
    {"SplashPicture", "mui/bgs/intro.jpg", false},
    {"MenuBackground", "mui/bgs/main_menu.jpg", false},
    {"BallSkin", "dat/skin01.spr", false},
    {"SoundEffect", "wav/pop.wav", false},
    {"MenuMusic", "music/menu.xm", false},
    {"FirstLevel", "levels/level001.txt", true},
};

INSTANTIATE_TEST_SUITE_P(EachKindOfData, MissingDataFile, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<MissingCase>& info) { return std::string(info.param.name); });

}  // namespace
