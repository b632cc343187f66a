// The game screen in the program's own window with the game's art: a shipped
// level fades in, scripted mouse events pick a ball, show its path and send it
// to complete a line, the line explodes, the score grows and the cells beneath
// get cleaner, the statistics panel of the ended level appears and goes with a
// click, and the next level follows. Each moment is saved as a picture in the
// test output folder "board".
#include <gtest/gtest.h>

#include <GL/gl.h>
#include <SDL.h>
#include <png.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/application.h"
#include "app/config.h"
#include "app/core/log.h"
#include "build_settings.h"
#include "files/paths.h"
#include "files/resource_pack.h"
#include "game/board_view.h"
#include "game/effects.h"
#include "game/field_controller.h"
#include "game/field_draw.h"
#include "game/game_field_host.h"
#include "game/game_objects.h"
#include "game/game_resources.h"
#include "game/game_screen.h"
#include "game/hint_popup.h"
#include "game/rules/level_file.h"
#include "graphics/canvas.h"
#include "graphics/frame_readback.h"
#include "screens/score_table.h"
#include "sound/sound_manager.h"

namespace {

using Rgb = std::array<int, 3>;
constexpr float kFrameMs = 16.0f;
const std::string kOutputDir = std::string(VELMORA_TEST_OUTPUT_DIR) + "/board";

bool writePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgbBottomUp) {
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(file);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int row = height - 1; row >= 0; --row) {
        png_write_row(png, rgbBottomUp.data() + static_cast<size_t>(row) * static_cast<size_t>(width) * 3);
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
    return true;
}

// The test's own level when the shipped ones are not laid out yet: the shape
// and numbers of a small first level, every cell worn.
LevelDescription fallbackLevel() {
    LevelDescription level;
    level.colorCount = 3;
    level.fillPercent = 20;
    level.newBallsPercent = 6;
    level.jokerPercent = 10;
    level.rows = 7;
    level.width = 13;
    level.map.assign(7 * 13, '1');
    return level;
}

class BoardDisplay : public ::testing::Test {
protected:
    void SetUp() override {
        if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "needs an X display";
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        setenv("VELMORA_HEADLESS", "1", 0);
        std::filesystem::create_directories(kOutputDir);
        ASSERT_TRUE(openLog((kOutputDir + "/board.log").c_str()));
        Paths::setRootDirectory(dataRoot());
        objects = std::make_unique<CGameObjects>();
        objects->openPack("data/data.pk");
        ASSERT_TRUE(objects->openWindow("Velmora", 40, 40, 800, 600));
        app = &objects->app();
        app->setActive(true);
        objects->openSounds();
        objects->loadGameResources();

        const LevelLoadResult shipped = LevelFile::loadLevel(1);
        shippedLevel = shipped.ok;
        if (!shipped.ok) std::printf("level 1 not found (%s): using the test's own level\n", shipped.error.c_str());
        savedFirstStart = config().m_first_start;
        savedHints = config().m_hints;
        config().m_first_start = firstStart();
        config().m_hints = false;
        const bool useShipped = shippedLevel;
        screen = std::make_unique<CGameScreen>(1, scoreTable, objects->resources(), objects->particles(), [useShipped](int level) -> std::unique_ptr<CField> {
            FieldOptions options;
            options.host = &gameFieldHost();
            options.seed = 20261215u;
            if (!useShipped) return std::make_unique<CField>(fallbackLevel(), level, options);
            const LevelLoadResult loaded = LevelFile::loadLevel(level);
            return loaded.ok ? std::make_unique<CField>(loaded.level, level, options) : nullptr;
        });
        ASSERT_NE(screen->game().board(), nullptr);
        app->pushScreen(screen.get());
    }

    void TearDown() override {
        if (app == nullptr) return;
        config().m_first_start = savedFirstStart;
        config().m_hints = savedHints;
        if (screen) app->removeScreen(screen.get());
        screen.reset();
        objects.reset();
        app = nullptr;
        Paths::setRootDirectory("");
    }

    virtual const char* dataRoot() const { return VELMORA_DATA_DIR; }
    // A first run: the game screen opens with its opening hint.
    virtual bool firstStart() const { return false; }

    CField& shownBoard() const { return *screen->game().board(); }

    bool haveArt() const {
        const CGameResources* art = gameResources();
        return art && art->background() && art->background()->width() > 0;
    }

    // One frame as the loop makes it, with a fixed elapsed time.
    void frame() {
        app->processEvents();
        app->step(kFrameMs);
        app->presentFrame();
    }
    bool runUntil(const std::function<bool()>& done, int maxFrames = 2000) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            frame();
        }
        return done();
    }

    // The next frame drawn into the back buffer, read and written to a file.
    std::vector<std::uint8_t> capture(const std::string& name) {
        app->processEvents();
        app->step(kFrameMs);
        app->window()->beginFrame();
        app->draw();
        return readBackAndSave(name);
    }
    // The level choice window's small map of the board, drawn alone.
    std::vector<std::uint8_t> capturePreviewMap(const CField& field, const std::string& name) {
        app->window()->beginFrame();
        glClearColor(1.0f, 1.0f, 1.0f, 0.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        drawPreviewMap(field);
        return readBackAndSave(name);
    }
    std::vector<std::uint8_t> readBackAndSave(const std::string& name) {
        const PixelRect r = app->window()->surfaceRect();
        std::vector<std::uint8_t> pixels = readBackFrame(r.x, r.y, r.width, r.height);
        app->window()->swapBuffers();
        EXPECT_TRUE(writePng(kOutputDir + "/" + name, r.width, r.height, pixels)) << name;
        lastWidth = r.width;
        lastHeight = r.height;
        return pixels;
    }
    Rgb pixelAt(const std::vector<std::uint8_t>& pixels, int x, int y) const {
        const size_t row = static_cast<size_t>(lastHeight - 1 - y);
        const size_t at = (row * static_cast<size_t>(lastWidth) + static_cast<size_t>(x)) * 3;
        return {pixels[at], pixels[at + 1], pixels[at + 2]};
    }

    void push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1); }
    void mouseMove(int x, int y) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.x = x;
        e.motion.y = y;
        push(e);
    }
    void mouseButton(bool down, int x, int y, Uint8 button = SDL_BUTTON_LEFT) {
        SDL_Event e{};
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.button = button;
        e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.button.x = x;
        e.button.y = y;
        push(e);
    }
    static int px(const CField& f, CellPos c) { return static_cast<int>(f.cellCentre(c.row, c.col).x); }
    static int py(const CField& f, CellPos c) { return static_cast<int>(f.cellCentre(c.row, c.col).y); }

    std::unique_ptr<CGameObjects> objects;
    CApplication* app = nullptr;
    CScoreTable scoreTable{1};
    std::unique_ptr<CGameScreen> screen;
    bool shippedLevel = false;
    bool savedFirstStart = true;
    bool savedHints = false;
    int lastWidth = 0;
    int lastHeight = 0;
};

// Three free cells in a row whose neighbours on that row are free or absent,
// so two balls put there and a third rolled in make exactly one line.
bool findLineSpot(const CField& field, std::array<CellPos, 3>& spot) {
    for (const CellPos& cell : field.cells()) {
        bool ok = true;
        for (int i = -1; i <= 3 && ok; ++i) {
            const CellPos at{cell.row, cell.col + i};
            const bool inner = i >= 0 && i <= 2;
            if (inner) ok = field.cellExists(at.row, at.col) && !field.ballAt(at);
            if (!inner && field.cellExists(at.row, at.col)) ok = !field.ballAt(at);
        }
        if (ok) {
            spot = {cell, CellPos{cell.row, cell.col + 1}, CellPos{cell.row, cell.col + 2}};
            return true;
        }
    }
    return false;
}

// A free cell off the spot's row with a path to its end, preferably a few rows
// away so the roll is long enough to see; small boards may only offer a near one.
bool findMover(const CField& field, const std::array<CellPos, 3>& spot, CellPos& mover) {
    for (int minRows : {3, 1}) {
        for (const CellPos& cell : field.cells()) {
            if (field.ballAt(cell) || std::abs(cell.row - spot[0].row) < minRows) continue;
            std::vector<CellPos> path;
            if (field.findPath(cell.row, cell.col, spot[2].row, spot[2].col, path) && path.size() >= 3) {
                mover = cell;
                return true;
            }
        }
    }
    return false;
}

int cleanerState(int state) {
    switch (state) {
        case CCellBack::Locked:
            return CCellBack::Dirty;
        case CCellBack::Dirty:
            return CCellBack::Worn;
        default:
            return CCellBack::Clean;
    }
}

TEST_F(BoardDisplay, ALevelIsPlayedWithTheMouseToItsStatisticsPanel) {
    CField& field = shownBoard();
    ASSERT_TRUE(runUntil([&] { return boardAtRest(field); })) << "the board fades in and its balls appear";
    EXPECT_EQ(field.levelNumber(), 1);
    const auto board = capture("01_board.png");
    if (haveArt()) {
        EXPECT_NE(pixelAt(board, 400, 5), (Rgb{255, 255, 255})) << "the background covers the screen";
    }
    const auto map = capturePreviewMap(field, "01_preview_map.png");
    if (haveArt()) {
        const Vec4 cell = field.cellCentre(field.cells().front().row, field.cells().front().col);
        EXPECT_NE(pixelAt(map, static_cast<int>(cell.x), static_cast<int>(cell.y)),
                  pixelAt(board, static_cast<int>(cell.x), static_cast<int>(cell.y)))
            << "the small map draws its own cells and no balls";
    }

    // Two balls of a colour the board does not use yet and a third far away.
    const int colour = field.colorCount();
    std::array<CellPos, 3> spot;
    ASSERT_TRUE(findLineSpot(field, spot));
    CellPos mover;
    ASSERT_TRUE(findMover(field, spot, mover));
    std::array<int, 3> statesBefore{};
    for (size_t i = 0; i < 3; ++i) {
        if (field.cellBackAt(spot[i].row, spot[i].col)->state() == CCellBack::Clean) {
            field.setCellState(spot[i].row, spot[i].col, CCellBack::Dirty);
        }
        statesBefore[i] = field.cellBackAt(spot[i].row, spot[i].col)->state();
    }
    ASSERT_NE(field.putBall(spot[0].row, spot[0].col, colour), nullptr);
    ASSERT_NE(field.putBall(spot[1].row, spot[1].col, colour), nullptr);
    ASSERT_NE(field.putBall(mover.row, mover.col, colour), nullptr);
    frame();
    ASSERT_TRUE(boardAtRest(field)) << "no line yet";

    // Press on the ball, then point at the free end of the line.
    mouseMove(px(field, mover), py(field, mover));
    mouseButton(true, px(field, mover), py(field, mover));
    frame();
    EXPECT_TRUE(screen->controller()->isHolding());
    EXPECT_TRUE(field.isSelected(mover.row, mover.col));
    mouseMove(px(field, spot[2]), py(field, spot[2]));
    for (int i = 0; i < 12; ++i) frame();
    ASSERT_FALSE(field.lastPath().empty());
    EXPECT_EQ(field.lastPath().front(), mover);
    EXPECT_EQ(field.lastPath().back(), spot[2]);
    EXPECT_GT(effects()->particles().size(), 100u) << "trail and sparkles";
    const auto path = capture("02_path.png");

    // Release there: the ball rolls along the path.
    const int scoreBefore = field.score();
    mouseButton(false, px(field, spot[2]), py(field, spot[2]));
    frame();
    EXPECT_FALSE(screen->controller()->isHolding());
    ASSERT_NE(field.ballAt(spot[2]), nullptr);
    EXPECT_EQ(field.ballAt(spot[2])->state(), CBall::Moving);
    for (int i = 0; i < 8; ++i) frame();
    capture("03_rolling.png");

    // It arrives, the line explodes and pays.
    ASSERT_TRUE(runUntil([&] { return field.score() > scoreBefore; }, 600));
    for (int i = 0; i < 10; ++i) frame();
    EXPECT_EQ(field.ballAt(spot[0])->state(), CBall::Exploding);
    capture("04_explosion.png");
    ASSERT_TRUE(runUntil([&] { return !field.ballAt(spot[0]) && !field.ballAt(spot[2]); }, 600));
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(field.cellBackAt(spot[i].row, spot[i].col)->state(), cleanerState(statesBefore[i]))
            << "cell " << i << " of the line";
    }
    EXPECT_GE(field.score(), scoreBefore + 10 + 12 + 14);
    for (int i = 0; i < 30; ++i) frame();
    capture("05_after_line.png");

    // Every cell clean: the level is completed and its panel fades in.
    for (const CellPos& cell : field.cells()) field.setCellState(cell.row, cell.col, CCellBack::Clean);
    ASSERT_TRUE(runUntil([&] { return field.state() == CField::Over && field.panelAlpha() >= 1.0f; }, 600));
    EXPECT_TRUE(field.levelCompleted());
    const auto panel = capture("06_statistics.png");
    if (haveArt()) {
        EXPECT_NE(pixelAt(panel, 400, 150), pixelAt(board, 400, 150)) << "the panel covers the board";
    }

    // A click clears the board and the panel fades out with it; then the game
    // screen replaces the board with the next level's.
    mouseMove(400, 300);
    mouseButton(true, 400, 300);
    mouseButton(false, 400, 300);
    frame();
    EXPECT_TRUE(field.clearStarted());
    for (int i = 0; i < 10; ++i) frame();
    EXPECT_LT(field.panelAlpha(), 1.0f);
    capture("07_clearing.png");
    const int livesBefore = screen->game().lives();
    ASSERT_TRUE(runUntil([&] { return shownBoard().levelNumber() == 2; }, 2000)) << "the next level follows";
    EXPECT_EQ(screen->game().lives(), livesBefore) << "a completed level costs no life";
    ASSERT_NE(screen->controller(), nullptr) << "the mouse drives the new board";
    for (int i = 0; i < 40; ++i) frame();
    const auto cleared = capture("08_cleared.png");
    if (haveArt()) {
        EXPECT_NE(pixelAt(cleared, 400, 150), pixelAt(panel, 400, 150)) << "the panel is gone";
    }
}

// The streak meter and the counters go with the board's kept layer, drawn
// before the balls, while nothing on the board comes near them. Kept so,
// every change must show in the very next frame, pixel for pixel as when
// they are drawn after the board; anything drawn near one of them sends
// them back after the board.
TEST_F(BoardDisplay, CountersKeptWithTheBoardLayerShowEachChangeAsDrawnAfterTheBoard) {
    CField& field = shownBoard();
    ASSERT_TRUE(runUntil([&] { return boardAtRest(field); })) << "the board fades in and its balls appear";
    if (!haveArt()) GTEST_SKIP() << "needs the game's art";

    // The board alone, as the board view draws it, nothing spawned.
    const std::vector<ScreenArea> everywhere{{0.0f, 0.0f, 800.0f, 600.0f}};
    const auto drawBoard = [&](const std::vector<ScreenArea>& drawnAfterBoard, const std::string& name,
                               bool expectKept) {
        app->window()->beginFrame();
        app->setup2D(app->m_logicalWidth, app->m_logicalHeight);
        canvas().clear(1.0f, 1.0f, 1.0f, 0.0f);
        const bool kept = drawFieldBackground(field, drawnAfterBoard);
        EXPECT_EQ(kept, expectKept) << name;
        drawField(field, 0, kept);
        return readBackAndSave(name);
    };

    // How many bytes of two pictures differ (a picture holds 1.4 million).
    const auto differing = [](const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
        if (a.size() != b.size()) return std::max(a.size(), b.size());
        size_t n = 0;
        for (size_t i = 0; i < a.size(); ++i) n += a[i] != b[i] ? 1 : 0;
        return n;
    };
    const auto first = drawBoard({}, "counters_kept_first.png", true);
    EXPECT_EQ(differing(drawBoard({}, "counters_kept_again.png", true), first), 0u) << "the kept picture put back";

    const CellPos cell = field.cells().front();
    const int cellState = field.cellBackAt(cell.row, cell.col)->state();
    struct Change {
        const char* what;
        std::function<void()> apply;
    };
    // A score of the same width keeps the text where it was: only its
    // digits tell the two apart.
    const auto sameWidthScore = [&] {
        const int score = field.score();
        const float width = gameResources()->textWidth(std::to_string(score).c_str(), 24.0f);
        for (int step = 1; step < 10; ++step) {
            if (gameResources()->textWidth(std::to_string(score + step).c_str(), 24.0f) == width) {
                field.setScore(score + step);
                return;
            }
        }
        ADD_FAILURE() << "no score of the same width near " << score;
    };
    const Change changes[] = {
        {"score of the same width", sameWidthScore},
        {"score", [&] { field.setScore(field.score() + 98765); }},
        {"score back", [&] { field.setScore(field.score() - 98765); }},
        {"a cell cleaned", [&] { field.setCellState(cell.row, cell.col, cleanerState(cellState)); }},
        {"the cell worn again", [&] { field.setCellState(cell.row, cell.col, cellState); }},
    };
    for (const Change& change : changes) {
        const std::string name = std::string("counters_") + change.what;
        const auto before = drawBoard({}, name + "_before.png", true);
        change.apply();
        const auto kept = drawBoard({}, name + "_kept.png", true);
        const auto after = drawBoard(everywhere, name + "_after_board.png", false);
        EXPECT_GT(differing(kept, before), 0u) << change.what << ": the change shows";
        EXPECT_EQ(differing(kept, after), 0u) << change.what << ": kept with the layer as drawn after the board";
    }

    // Something drawn after the board near a counter (where the game draws
    // them) keeps them out of the layer; elsewhere it does not.
    struct Near {
        const char* what;
        ScreenArea drawn;
        bool kept;
    };
    const Near nears[] = {
        {"the board's middle", {380.0f, 280.0f, 420.0f, 320.0f}, true},
        {"over the score", {84.0f, 30.0f, 86.0f, 32.0f}, false},
        {"over the level", {54.0f, 130.0f, 56.0f, 132.0f}, false},
        {"over the cells left", {63.0f, 566.0f, 65.0f, 568.0f}, false},
        {"over the streak countdown", {660.0f, 40.0f, 662.0f, 42.0f}, false},
        {"on the streak meter's corner", {790.0f, 134.0f, 800.0f, 144.0f}, false},
    };
    for (const Near& near : nears) drawBoard({near.drawn}, std::string("counters_near_") + near.what + ".png", near.kept);
}

// The game's art and sounds as loading leaves them: every sound registered
// exactly when its file is there, the ball skin with a group per colour.
TEST_F(BoardDisplay, ResourcesAreLoadedFromTheDataTree) {
    const CGameResources& art = *gameResources();
    for (const auto& sound : CGameResources::kSoundFiles) {
        const bool present = std::filesystem::exists(Paths::resolvePath(sound.fileName));
        EXPECT_EQ(soundManager()->isRegistered(sound.number), present) << sound.fileName;
    }
    if (!haveArt()) GTEST_SKIP() << "the art is not laid out in " << VELMORA_DATA_DIR;
    for (int i = 0; i < CGameResources::kBallSpriteCount; ++i) {
        EXPECT_EQ(art.ballSprite(i)->groups(), 16) << "ball sprite " << i;
        EXPECT_EQ(art.ballSprite(i)->texture(), art.ballSprite(0)->texture()) << "one sheet for all, " << i;
    }
    EXPECT_GT(art.textWidth("12345", 24.0f), 0.0f) << "the game font is built";
    ASSERT_FALSE(art.hints().empty());
    EXPECT_GT(art.hint(0)->image->width(), 0);
    EXPECT_GT(art.demonstration(0)->frames(), 0);
    EXPECT_TRUE(art.demonstration(0)->m_upright);
    EXPECT_EQ(art.block()->groups(), 1);
}

// The opening hint of a first run over the board: the board waits in its
// intro while the picture fades in, and a click sends the picture away.
class FirstRunDisplay : public BoardDisplay {
protected:
    bool firstStart() const override { return true; }
};

TEST_F(FirstRunDisplay, TheOpeningHintPausesTheBoardUntilAClickSendsItAway) {
    if (!haveArt()) GTEST_SKIP() << "the art is not laid out in " << VELMORA_DATA_DIR;
    const CBoardView& view = screen->view();
    ASSERT_EQ(view.hintCount(), 1u);
    ASSERT_TRUE(runUntil([&] { return view.hints().front()->alpha() >= 1.0f; }, 200));
    EXPECT_EQ(shownBoard().state(), CField::Intro);
    const auto shown = capture("10_hint.png");
    mouseButton(true, 400, 300);
    mouseButton(false, 400, 300);
    ASSERT_TRUE(runUntil([&] { return !view.hintShown(); }, 200));
    EXPECT_FALSE(screen->controller()->isHolding());
    ASSERT_TRUE(runUntil([&] { return shownBoard().state() == CField::Play; }));
    const auto gone = capture("11_hint_gone.png");
    const CHintRecord& record = *gameResources()->hint(0);
    const int x = static_cast<int>(record.x) + record.image->width() / 2;
    const int y = static_cast<int>(record.y) + 20;
    EXPECT_NE(pixelAt(shown, x, y), pixelAt(gone, x, y));
}

// Without any data files the board still plays and draws what exists.
class EmptyDataDisplay : public BoardDisplay {
protected:
    void SetUp() override {
        emptyRoot = std::string(VELMORA_TEST_OUTPUT_DIR) + "/board/empty_data";
        std::filesystem::create_directories(emptyRoot);
        BoardDisplay::SetUp();
    }
    const char* dataRoot() const override { return emptyRoot.c_str(); }
    std::string emptyRoot;
};

TEST_F(EmptyDataDisplay, MissingArtAndSoundsNeverStopTheBoard) {
    CField& field = shownBoard();
    EXPECT_FALSE(shippedLevel);
    EXPECT_TRUE(gameResources()->hints().empty());
    for (const auto& sound : CGameResources::kSoundFiles) EXPECT_FALSE(soundManager()->isRegistered(sound.number));
    ASSERT_TRUE(runUntil([&] { return boardAtRest(field); }));
    CellPos withBall{-1, -1};
    CellPos freeCell{-1, -1};
    for (const CellPos& cell : field.cells()) {
        if (field.ballAt(cell) && withBall.row < 0) withBall = cell;
        if (!field.ballAt(cell) && freeCell.row < 0) freeCell = cell;
    }
    ASSERT_GE(withBall.row, 0);
    ASSERT_GE(freeCell.row, 0);
    mouseMove(px(field, withBall), py(field, withBall));
    mouseButton(true, px(field, withBall), py(field, withBall));
    mouseMove(px(field, freeCell), py(field, freeCell));
    for (int i = 0; i < 5; ++i) frame();
    EXPECT_TRUE(screen->controller()->isHolding());
    mouseButton(false, px(field, freeCell), py(field, freeCell));
    for (int i = 0; i < 200; ++i) frame();
    EXPECT_FALSE(screen->controller()->isHolding());
    const auto picture = capture("12_no_data.png");
    EXPECT_EQ(pixelAt(picture, 400, 300), (Rgb{255, 255, 255})) << "nothing to draw but the clear colour";
}

}  // namespace
