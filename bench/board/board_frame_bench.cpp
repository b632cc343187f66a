// Frame cost of the shipped game screen, lives, music and cursor included: the
// largest shipped level filled with balls except a corridor along the middle
// row, a ball picked at one end of it with the pointer at the other (path
// trail and sparkles every frame), and three balls exploding every 45 frames
// on top of whatever lines the refilled board makes. Prints the process CPU
// time per frame (the software renderer's threads included) and the wall
// time: median and 99th percentile.
//
// With "menu" in place of the level it runs the shipped program up to its
// main menu instead and times the menu's frames with the dragons flying;
// "menu-fullscreen" does the same in full screen (under a window manager, on
// a screen of the size to measure), where the picture is scaled.
//
// With a picture path it also saves one frame in the middle of an explosion
// (for the menu: one frame after the warm-up), a binary PPM, so the look can
// be compared before and after a change.
//
//   DISPLAY=:N SDL_AUDIODRIVER=dummy velmora_board_frame_bench [frames] [level|menu|menu-fullscreen] [picture.ppm]
#include <GL/gl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "app/application.h"
#include "app/config.h"
#include "app/core/log.h"
#include "app/startup/program.h"
#include "build_settings.h"
#include "files/paths.h"
#include "files/resource_pack.h"
#include "game/board_view.h"
#include "game/effects.h"
#include "game/field_controller.h"
#include "game/game_field_host.h"
#include "game/game_objects.h"
#include "game/game_resources.h"
#include "game/game_screen.h"
#include "game/rules/level_file.h"
#include "graphics/canvas.h"
#include "graphics/frame_readback.h"
#include "app/core/random.h"
#include "screens/score_table.h"
#include "sound/sound_manager.h"

namespace {

constexpr float kFrameMs = 16.0f;
constexpr int kWarmupFrames = 60;
constexpr int kExplosionEveryFrames = 45;
constexpr int kColours = 7;
// Frames after an explosion is set off at which the picture is saved.
constexpr int kShotFramesIntoExplosion = 10;

// The real host, with the pointer held at one spot.
class FixedPointerHost : public CGameFieldHost {
public:
    void pointerPosition(int& x, int& y) const override {
        x = m_x;
        y = m_y;
    }
    int m_x = 0;
    int m_y = 0;
};

double nowMs(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return static_cast<double>(t.tv_sec) * 1000.0 + static_cast<double>(t.tv_nsec) / 1e6;
}

double percentile(std::vector<double> values, double p) {
    std::sort(values.begin(), values.end());
    const size_t index = std::min(values.size() - 1, static_cast<size_t>(p * static_cast<double>(values.size())));
    return values[index];
}

struct Corridor {
    CellPos start;
    CellPos end;
    int row = 0;
};

Corridor middleCorridor(const CField& field) {
    Corridor corridor;
    corridor.row = field.geometry().middleRow();
    std::vector<CellPos> cells;
    for (const CellPos& cell : field.cells()) {
        if (cell.row == corridor.row) cells.push_back(cell);
    }
    corridor.start = cells.front();
    corridor.end = cells.back();
    return corridor;
}

// Would a ball of this colour here stand in a line of three on any axis?
bool makesLine(const CField& field, CellPos cell, int colour) {
    for (const Axis& axis : kLineAxes) {
        int count = 1;
        for (AxisStep direction : {axis.first, axis.opposite}) {
            CellPos at = field.geometry().step(cell, direction);
            while (field.cellExists(at.row, at.col) && field.ballAt(at) && field.ballAt(at)->color() == colour) {
                ++count;
                at = field.geometry().step(at, direction);
            }
        }
        if (count >= 3) return true;
    }
    return false;
}

// Every empty cell off the corridor gets a ball that makes no line, so the
// only explosions are the ones the benchmark sets off; the corridor start
// keeps the picked ball.
void refill(CField& field, const Corridor& corridor) {
    for (const CellPos& cell : field.cells()) {
        if (field.ballAt(cell)) continue;
        if (cell.row == corridor.row && cell != corridor.start) continue;
        int colour = Random::below(kColours);
        for (int tries = 0; tries < kColours && makesLine(field, cell, colour); ++tries) colour = (colour + 1) % kColours;
        field.putBall(cell.row, cell.col, colour);
    }
}

// Draws the frame, saves it as a binary PPM (top row first) and shows it.
void presentAndSave(CApplication& app, const char* path) {
    app.window()->beginFrame();
    app.draw();
    const std::vector<std::uint8_t> rows = readBackFrame(0, 0, 800, 600);
    app.window()->swapBuffers();
    FILE* out = std::fopen(path, "wb");
    if (!out) return;
    std::fprintf(out, "P6\n800 600\n255\n");
    for (int y = 599; y >= 0; --y) std::fwrite(rows.data() + static_cast<size_t>(y) * 800 * 3, 1, 800 * 3, out);
    std::fclose(out);
}

void explodeSome(CField& field, int count) {
    for (const CellPos& cell : field.cells()) {
        CBall* ball = field.ballAt(cell);
        if (count == 0) return;
        if (!ball || ball->state() != CBall::Idle || ball->selected() || Random::below(10) != 0) continue;
        field.explodeBall(*ball, cell);
        --count;
    }
}

// CPU and wall time of the frames that count, warm-up frames left out.
struct FrameTimes {
    std::vector<double> cpu;
    std::vector<double> wall;
    std::vector<double> cpuLayerDrawn;    // frames that drew the kept layer afresh
    std::vector<double> cpuLayerInParts;  // frames that drew only its changed parts
    std::vector<double> cpuLayerKept;     // frames that put the kept picture back
};

double medianOrZero(const std::vector<double>& values) { return values.empty() ? 0.0 : percentile(values, 0.5); }

void printTimes(const FrameTimes& times) {
    std::printf("  CPU ms per frame:  median %.2f  p99 %.2f\n", percentile(times.cpu, 0.5),
                percentile(times.cpu, 0.99));
    std::printf("  wall ms per frame: median %.2f  p99 %.2f\n", percentile(times.wall, 0.5),
                percentile(times.wall, 0.99));
    if (times.cpuLayerDrawn.empty() && times.cpuLayerInParts.empty() && times.cpuLayerKept.empty()) return;
    std::printf("  kept layer drawn afresh in %zu frames (CPU ms median %.2f), in parts in %zu (median %.2f), "
                "put back in %zu (median %.2f)\n",
                times.cpuLayerDrawn.size(), medianOrZero(times.cpuLayerDrawn), times.cpuLayerInParts.size(),
                medianOrZero(times.cpuLayerInParts), times.cpuLayerKept.size(), medianOrZero(times.cpuLayerKept));
}

// One frame as the program runs it: events, update, drawing and the wait for
// the renderer to finish. The frame is saved as a picture when asked.
void runFrame(CApplication& app, const char* picturePath, bool counted, FrameTimes& times) {
    const double cpuStart = nowMs(CLOCK_PROCESS_CPUTIME_ID);
    const double wallStart = nowMs(CLOCK_MONOTONIC);
    const unsigned long long layersBefore = keptLayersDrawn();
    const unsigned long long partsBefore = keptLayersDrawnInParts();
    app.processEvents();
    app.step(kFrameMs);
    if (picturePath != nullptr)
        presentAndSave(app, picturePath);
    else
        app.presentFrame();
    glFinish();
    if (!counted) return;
    times.cpu.push_back(nowMs(CLOCK_PROCESS_CPUTIME_ID) - cpuStart);
    times.wall.push_back(nowMs(CLOCK_MONOTONIC) - wallStart);
    if (keptLayersDrawn() != layersBefore)
        times.cpuLayerDrawn.push_back(times.cpu.back());
    else if (keptLayersDrawnInParts() != partsBefore)
        times.cpuLayerInParts.push_back(times.cpu.back());
    else
        times.cpuLayerKept.push_back(times.cpu.back());
}

// The program as a player starts it, in a fresh folder with the built data
// linked in (its settings, scores and log go there), in an 800 by 600 window
// or in full screen.
int menuFrames(int frames, const char* picturePath, bool fullScreen) {
    namespace fs = std::filesystem;
    const fs::path data(VELMORA_DATA_DIR);
    const fs::path folder = fs::temp_directory_path() / ("velmora-menu-frame-" + std::to_string(getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder / "data");
    fs::create_symlink(data / "data" / "data.pk", folder / "data" / "data.pk");
    for (const char* sub : {"dat", "mui", "music", "wav", "levels"}) fs::create_directory_symlink(data / sub, folder / sub);
    fs::current_path(folder);
    Paths::setRootDirectory("");
    int status = 0;
    {
        CProgram program;
        program.setStartMode(fullScreen);
        if (!program.start()) {
            std::fprintf(stderr, "the program did not start: run under an X server\n");
            status = 1;
        } else {
            CApplication* app = CApplication::get();
            // Without a window manager nobody hands the window the focus,
            // and a window in the background is not updated.
            app->setActive(true);
            FrameTimes times;
            for (int i = 0; i < kWarmupFrames + frames; ++i)
                runFrame(*app, i == kWarmupFrames ? picturePath : nullptr, i >= kWarmupFrames, times);
            std::printf("main menu frame, dragons flying%s: %d frames\n", fullScreen ? ", full screen" : "", frames);
            printTimes(times);
            program.shutDown();
        }
    }
    fs::current_path(fs::temp_directory_path());
    fs::remove_all(folder);
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    const int frames = argc > 1 ? std::max(10, std::atoi(argv[1])) : 600;
    const bool menu = argc > 2 && std::strcmp(argv[2], "menu") == 0;
    const bool menuFullScreen = argc > 2 && std::strcmp(argv[2], "menu-fullscreen") == 0;
    const int levelNumber = argc > 2 ? std::atoi(argv[2]) : 100;
    const char* picturePath = argc > 3 ? argv[3] : nullptr;
    if (menu || menuFullScreen) return menuFrames(frames, picturePath, menuFullScreen);
    const int shotFrame = kWarmupFrames + kExplosionEveryFrames - kWarmupFrames % kExplosionEveryFrames +
                          kShotFramesIntoExplosion;
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("VELMORA_HEADLESS", "1", 0);
    openLog("board_frame_bench.log");
    Paths::setRootDirectory(VELMORA_DATA_DIR);
    // The pack is scrambled with the build's key: without it every entry
    // reads as garbage and the level comes out with no cells.
    CGameObjects objects;
    objects.openPack("data/data.pk");

    if (!objects.openWindow("Velmora", 40, 40, 800, 600)) {
        std::fprintf(stderr, "no window: run under an X server\n");
        return 1;
    }
    CApplication* app = &objects.app();
    app->setActive(true);
    objects.openSounds();
    objects.loadGameResources();

    LevelLoadResult level = LevelFile::loadLevel(levelNumber);
    if (!level.ok) {
        std::fprintf(stderr, "level %d not found: %s\n", levelNumber, level.error.c_str());
        return 1;
    }
    FixedPointerHost host;
    // The game screen as the game runs it, on this level with a fixed seed and
    // the pointer held still; no opening hint stops the board.
    config().m_first_start = false;
    config().m_hints = false;
    CScoreTable scoreTable(1);
    auto screen = std::make_unique<CGameScreen>(levelNumber, scoreTable, objects.resources(), objects.particles(),
                                                [&level, &host](int number) {
        FieldOptions options;
        options.host = &host;
        options.seed = 7u;
        return std::make_unique<CField>(level.level, number, options);
    });
    CField& field = *screen->game().board();
    CBoardView& view = screen->view();
    app->pushScreen(screen.get());

    if (field.cells().empty()) {
        std::fprintf(stderr, "level %d has no cells\n", levelNumber);
        return 1;
    }
    const Corridor corridor = middleCorridor(field);
    const Vec4 target = field.cellCentre(corridor.end.row, corridor.end.col);
    host.m_x = static_cast<int>(target.x);
    host.m_y = static_cast<int>(target.y);
    // Clear the corridor's own first balls out of the way.
    for (const CellPos& cell : field.cells()) {
        if (cell.row == corridor.row && field.ballAt(cell)) field.explodeBall(*field.ballAt(cell), cell);
    }
    for (int i = 0; i < 400 && field.state() != CField::Play; ++i) app->step(kFrameMs);
    for (int i = 0; i < 200; ++i) app->step(kFrameMs);

    FrameTimes times;
    size_t particlesSeen = 0;
    int framesWithPath = 0;
    int framesWithExplosion = 0;
    for (int i = 0; i < kWarmupFrames + frames; ++i) {
        refill(field, corridor);
        // Picked through the controller, whose drawing keeps the path shown.
        if (!view.controller()->isHolding()) {
            const Vec4 at = field.cellCentre(corridor.start.row, corridor.start.col);
            view.controller()->onLButtonDown(static_cast<int>(at.x), static_cast<int>(at.y));
        }
        if (i % kExplosionEveryFrames == 0) explodeSome(field, 3);

        runFrame(*app, i == shotFrame ? picturePath : nullptr, i >= kWarmupFrames, times);
        if (i < kWarmupFrames) continue;
        particlesSeen += objects.particles().particles().size();
        if (!field.lastPath().empty()) ++framesWithPath;
        bool exploding = false;
        for (const CellPos& cell : field.cells()) {
            const CBall* ball = field.ballAt(cell);
            exploding = exploding || (ball && ball->state() == CBall::Exploding);
        }
        if (exploding) ++framesWithExplosion;
    }
    int balls = 0;
    for (const CellPos& cell : field.cells()) balls += field.ballAt(cell) ? 1 : 0;

    std::printf("board frame, level %d: %zu cells, %d balls at the end, %d frames\n", levelNumber,
                field.cells().size(), balls, frames);
    std::printf("  path shown in %d frames, a ball exploding in %d frames, %.0f particles alive on average\n",
                framesWithPath, framesWithExplosion, static_cast<double>(particlesSeen) / frames);
    printTimes(times);

    app->removeScreen(screen.get());
    screen.reset();
    return 0;
}
