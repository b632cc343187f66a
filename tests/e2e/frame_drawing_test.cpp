// What one frame of the main menu and one frame of a game draw, read from the
// recording canvas while the real program runs: the calls that put something
// on the screen, in their order, and the state switches that decide how the
// backdrop and the board look. The full recordings are written to the test
// output folder "e2e" as frame_calls_*.txt.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/application.h"
#include "app/config.h"
#include "game/game_screen.h"
#include "game/rules/field.h"
#include "graphics/recording_canvas.h"
#include "program_run.h"
#include "screens/main_menu_screen.h"
#include "ui/button.h"

namespace fs = std::filesystem;

namespace {

using Calls = std::vector<std::string>;

bool startsWith(const std::string& call, const std::string& prefix) { return call.rfind(prefix, 0) == 0; }

// One frame of whatever the program shows, drawn on a recording canvas;
// with keptLayers the canvas answers that it put each layer back itself.
Calls recordFrame(ProgramRun& run, const std::string& name, bool keptLayers = false) {
    CRecordingCanvasScope recording;
    recording.canvas().showKeptLayers(keptLayers);
    run.app().draw();
    std::ofstream out(fs::path(ProgramRun::outputDir()) / ("frame_calls_" + name + ".txt"));
    for (const std::string& call : recording.canvas().calls()) out << call << '\n';
    return recording.canvas().calls();
}

// The calls that leave pixels behind, without the state switches.
Calls drawingCalls(const Calls& calls) {
    Calls drawn;
    for (const std::string& call : calls) {
        for (const char* kind : {"clear ", "quad ", "sprite ", "picture ", "text ", "outlined text ", "strip ",
                                 "quads ", "polygon ", "fan ", "lines ", "line loop "}) {
            if (startsWith(call, kind) && !startsWith(call, "clear colour")) {
                drawn.push_back(call);
                break;
            }
        }
    }
    return drawn;
}

// Each expected line starts one of the calls, in this order (others may come
// between them).
::testing::AssertionResult drawsInOrder(const Calls& calls, const Calls& expected) {
    size_t next = 0;
    for (const std::string& call : calls) {
        if (next < expected.size() && startsWith(call, expected[next])) ++next;
    }
    if (next == expected.size()) return ::testing::AssertionSuccess();
    std::string drawn;
    for (const std::string& call : calls) drawn += "\n  " + call;
    return ::testing::AssertionFailure() << "never drew \"" << expected[next] << "\" after \""
                                         << (next > 0 ? expected[next - 1] : std::string("the start"))
                                         << "\"; the frame drew:" << drawn;
}

// The last switch of a kind ("blend", "depth test") before the first call
// that starts with `call`.
std::string stateAt(const Calls& calls, const std::string& call, const std::string& kind) {
    std::string state = "(never set)";
    for (const std::string& c : calls) {
        if (startsWith(c, call)) return state;
        if (startsWith(c, kind + " ")) state = c;
    }
    return "(no call " + call + ")";
}

size_t countStarting(const Calls& calls, const std::string& prefix) {
    size_t n = 0;
    for (const std::string& call : calls) n += startsWith(call, prefix) ? 1 : 0;
    return n;
}

// How many quads the "quads" calls drew while the named picture was bound.
size_t quadsDrawnFrom(const Calls& calls, const std::string& picture) {
    std::string bound;
    size_t quads = 0;
    for (const std::string& call : calls) {
        if (startsWith(call, "bind ")) bound = call.substr(5);
        if (startsWith(call, "quads ") && bound == picture) {
            const size_t of = call.find(" of ");
            if (of != std::string::npos) quads += std::stoul(call.substr(of + 4)) / 4;
        }
    }
    return quads;
}

std::string number(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
    return text;
}

// A button is one band of its texture over its rectangle.
std::string buttonQuad(const CButton& button) {
    return "quad " + button.m_texture->name() + " " + number(button.m_x) + " " + number(button.m_y) + " " +
           number(button.m_x + button.m_width) + " " + number(button.m_y + button.m_height) + " ";
}

class FrameDrawing : public ::testing::Test {
protected:
    void SetUp() override {
        if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "needs an X display";
        folder = ProgramRun::makeFolder("frame-drawing", true, true);
    }
    void TearDown() override {
        if (!folder.empty()) fs::remove_all(folder);
    }
    std::string folder;
};

TEST_F(FrameDrawing, MainMenuAndGameFramesDrawBackdropWidgetsBoardAndCursorInOrder) {
    ProgramRun run(folder);
    ASSERT_TRUE(run.start());
    run.frames(20);
    run.move(700.0f, 500.0f);
    run.frames(2);

    // The menu: cleared to black, the backdrop unblended under everything,
    // the buttons alpha blended over it, the drawn cursor last of all.
    CMainMenuScreen& menu = run.menu();
    const Calls menuCalls = recordFrame(run, "main_menu");
    const Calls menuDrawn = drawingCalls(menuCalls);
    ASSERT_FALSE(menuDrawn.empty());
    EXPECT_EQ(menuDrawn.front(), "clear 0 0 0 0");
    const std::string backdrop = "quad mui/bgs/main_menu.jpg -112 -212 912 812 ";
    for (const CButton* button : {menu.m_game_btn.get(), menu.m_options_btn.get(), menu.m_top_btn.get(),
                                  menu.m_help_btn.get(), menu.m_quit_game_btn.get()}) {
        EXPECT_TRUE(drawsInOrder(menuDrawn, Calls{"clear 0 0 0 0", backdrop, buttonQuad(*button)}));
    }
    // The backdrop alone makes the menu's bottom layer, which the canvas may
    // keep and show again; the dragons and buttons are drawn over it.
    EXPECT_TRUE(drawsInOrder(menuCalls, Calls{"begin layer of ", backdrop, "end layer", buttonQuad(*menu.m_game_btn)}));
    EXPECT_EQ(countStarting(menuCalls, "begin layer of "), 1u);
    EXPECT_EQ(stateAt(menuCalls, backdrop, "depth test"), "depth test off");
    EXPECT_EQ(stateAt(menuCalls, backdrop, "blend"), "blend off");
    EXPECT_EQ(stateAt(menuCalls, buttonQuad(*menu.m_game_btn), "blend"), "blend alpha");
    EXPECT_TRUE(startsWith(menuDrawn.back(), "sprite mui/cursor.tga ")) << menuDrawn.back();
    EXPECT_NE(menuDrawn.back().find(" at 700 500 "), std::string::npos) << menuDrawn.back();

    // Once the canvas has kept the layer, the menu neither clears under it
    // nor draws the backdrop: the kept picture covers the viewport. Depth is
    // not cleared either, which holds only while nothing drawn over the
    // layer uses the depth test; everything over it is drawn as before.
    const Calls keptCalls = recordFrame(run, "main_menu_kept_layer", true);
    const Calls keptDrawn = drawingCalls(keptCalls);
    EXPECT_TRUE(drawsInOrder(keptCalls, Calls{"begin layer of ", "end layer", buttonQuad(*menu.m_game_btn)}));
    EXPECT_EQ(countStarting(keptCalls, "clear "), 0u);
    EXPECT_EQ(countStarting(keptCalls, backdrop), 0u);
    for (const std::string& call : keptDrawn)
        EXPECT_EQ(stateAt(keptCalls, call, "depth test"), "depth test off") << call;
    for (const CButton* button : {menu.m_game_btn.get(), menu.m_options_btn.get(), menu.m_top_btn.get(),
                                  menu.m_help_btn.get(), menu.m_quit_game_btn.get()}) {
        EXPECT_EQ(stateAt(keptCalls, buttonQuad(*button), "depth test"), "depth test off");
        EXPECT_EQ(stateAt(keptCalls, buttonQuad(*button), "blend"), "blend alpha");
    }
    ASSERT_FALSE(keptDrawn.empty());
    EXPECT_TRUE(startsWith(keptDrawn.back(), "sprite mui/cursor.tga ")) << keptDrawn.back();

    // A game: cleared to white, its backdrop, one cell back per cell, the
    // streak meter and the counters, one ball per ball and the previews at
    // half size, the lives, the cursor.
    CGameScreen* game = run.startGameFromMenu();
    ASSERT_NE(game, nullptr);
    ASSERT_TRUE(run.dismissOpeningHint(*game));
    CField& board = *game->game().board();
    ASSERT_TRUE(run.runUntil([&] { return board.state() == CField::Play; }, 400));
    run.frames(30);
    size_t balls = 0;
    for (const CellPos& cell : board.cells()) balls += board.ballAt(cell) != nullptr ? 1 : 0;
    ASSERT_GT(balls, 0u);

    const Calls gameCalls = recordFrame(run, "game");
    const Calls gameDrawn = drawingCalls(gameCalls);
    ASSERT_FALSE(gameDrawn.empty());
    EXPECT_EQ(gameDrawn.front(), "clear 1 1 1 0");
    const std::string score = "text \"" + std::to_string(board.score()) + "\" size 24 ";
    const std::string level = "text \"" + std::to_string(board.levelNumber()) + "\" size 24 ";
    const std::string cellsLeft = "text \"" + std::to_string(board.cellsLeftToClean()) + "\" size 24 ";
    const std::string lives = "text \"" + std::to_string(game->game().shownLives()) + "\" ";
    EXPECT_TRUE(drawsInOrder(gameDrawn, Calls{"clear 1 1 1 0", "quad dat/game_bg.jpg -112 -212 912 812 ", "quads ",
                                              "picture dat/dymamite_gray.png at 664 8 0",
                                              "quad dat/dymamite.png ", score, level, cellsLeft,
                                              "sprite dat/skin01.tga ", lives, "sprite mui/cursor.tga "}));
    // The backdrop and the cell backs make the bottom layer, which the canvas
    // may keep and show again while no cell changes; the balls lie on it.
    // The streak meter and the counters, far from every ball, join the
    // layer: they change only on a move.
    EXPECT_TRUE(drawsInOrder(gameCalls, Calls{"begin layer of ", "quad dat/game_bg.jpg ", "bind dat/cellback.tga",
                                              "quads ", "picture dat/dymamite_gray.png ", score, cellsLeft,
                                              "end layer", "sprite dat/skin01.tga "}));
    EXPECT_EQ(countStarting(gameDrawn, score), 1u);
    EXPECT_EQ(countStarting(gameCalls, "begin layer of "), 1u);
    // The cell backs go out in batches of quads of their picture too.
    EXPECT_EQ(quadsDrawnFrom(gameCalls, "dat/cellback.tga"), board.cells().size());
    EXPECT_EQ(countStarting(gameDrawn, "sprite dat/cellback.tga "), 0u);
    size_t previews = 0;
    for (const std::string& call : gameDrawn) {
        const bool halfSize = call.find(" scale 0.5 0.5 1") != std::string::npos;
        if (startsWith(call, "sprite dat/skin01.tga ") && halfSize) ++previews;
    }
    EXPECT_EQ(previews, board.previews().size());
    // The balls on the board go out in batches of quads of the ball picture.
    EXPECT_EQ(countStarting(gameDrawn, "sprite dat/skin01.tga "), previews);
    EXPECT_EQ(quadsDrawnFrom(gameCalls, "dat/skin01.tga"), balls);
    EXPECT_EQ(stateAt(gameCalls, "bind dat/cellback.tga", "depth test"), "depth test off");
    EXPECT_TRUE(startsWith(gameDrawn.back(), "sprite mui/cursor.tga ")) << gameDrawn.back();
}

}  // namespace
