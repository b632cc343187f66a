// The real program played round after round from one folder for a set time:
// each round starts the program, continues the kept game or begins a new one,
// moves balls by dragging and by two clicks, loses and regains the focus,
// goes to the main menu and back, switches full screen off and on in the
// options, and quits; the next round's start must offer the game as it was
// left. The heap and the resident set are sampled every round; memory that
// keeps growing over the run fails it.
//
// VELMORA_SOAK_SECONDS sets the length (default 20), VELMORA_SOAK_SEED the
// choice of moves, VELMORA_SOAK_CSV where the samples go (default
// test-output/soak/program.csv).
#include <gtest/gtest.h>
#include <malloc.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "app/application.h"
#include "app/config.h"
#include "game/rules/field.h"
#include "game/game_screen.h"
#include "memory_growth.h"
#include "program_run.h"
#include "screens/continue_dialog.h"
#include "screens/enter_name_dialog.h"
#include "screens/level_select_window.h"
#include "screens/main_menu_screen.h"
#include "screens/options_window.h"
#include "screens/score_table_window.h"
#include "ui/button.h"
#include "ui/check_box.h"

#if defined(__SANITIZE_ADDRESS__)
#define VELMORA_SOAK_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VELMORA_SOAK_ASAN 1
#endif
#endif
#ifdef VELMORA_SOAK_ASAN
// The sanitizer runtime's own count of the bytes its allocator hands out (GCC
// ships the runtime without the header that declares it).
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace fs = std::filesystem;

namespace {

// Bytes the program holds on the heap. The sanitizer's allocator replaces
// malloc and keeps its own count; glibc's is in mallinfo2 (small blocks plus
// the large ones it maps on their own).
long long heapBytes() {
#ifdef VELMORA_SOAK_ASAN
    return static_cast<long long>(__sanitizer_get_current_allocated_bytes());
#else
    const struct mallinfo2 info = mallinfo2();
    return static_cast<long long>(info.uordblks + info.hblkhd);
#endif
}

long long residentKb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0) return std::atoll(line.c_str() + 6);
    }
    return -1;
}

double envNumber(const char* name, double fallback) {
    const char* text = std::getenv(name);
    return text && *text ? std::atof(text) : fallback;
}

template <class Widget>
void clickWidget(ProgramRun& run, const Widget& widget, float offsetX = 0.0f, float offsetY = 0.0f) {
    run.click(offsetX + widget.m_x + widget.m_width / 2.0f, offsetY + widget.m_y + widget.m_height / 2.0f);
}

struct Counters {
    long long moves = 0;
    long long dragMoves = 0;
    long long clickMoves = 0;
    int gamesStarted = 0;
    int levelsEnded = 0;
    int gamesOver = 0;
    int hintsClickedAtOnce = 0;
};

struct RoundSample {
    int round = 0;
    double seconds = 0.0;
    long long frames = 0;
    long long moves = 0;
    long long heapInMenu = 0;
    long long rssInMenuKb = 0;
    long long heapAfterQuit = 0;
    long long rssAfterQuitKb = 0;
};

// One program run of the soak: everything a round does, with the checks that
// keep the script honest (each step must reach the screen it aims for).
class SoakRound {
public:
    SoakRound(ProgramRun& run, std::mt19937& random, Counters& counters)
        : m_run(run), m_random(random), m_counters(counters) {}

    // The menu offers a kept game: continue it or, every third round, start
    // a new one; without one, the level choice opens.
    CGameScreen* enterGame(bool preferNew) {
        CMainMenuScreen& menu = m_run.menu();
        const bool kept = menu.keptGame() != nullptr;
        clickWidget(m_run, *menu.m_game_btn);
        if (kept) {
            if (!m_run.runUntil([&] { return menu.continueDialog() != nullptr; }, 60)) return nullptr;
            m_run.frames(15);
            CContinueDialog& dialog = *menu.continueDialog();
            clickWidget(m_run, preferNew ? *dialog.m_startnew_btn : *dialog.m_continuesaved_btn, dialog.m_x,
                        dialog.m_y);
            if (!preferNew) {
                CScreen* game = menu.keptGame();
                if (!m_run.runUntil([&] { return m_run.app().topScreen() == game; }, 60)) return nullptr;
                return m_run.gameScreen();
            }
        }
        if (!m_run.runUntil([&] { return menu.levelSelectWindow() && m_run.inputReceiver() == menu.levelSelectWindow(); },
                            60))
            return nullptr;
        m_run.frames(10);
        clickWidget(m_run, *menu.levelSelectWindow()->m_ok_btn);
        if (!m_run.runUntil([&] { return m_run.gameScreen() != nullptr; }, 60)) return nullptr;
        ++m_counters.gamesStarted;
        return m_run.gameScreen();
    }

    // The opening hint, when there is one, goes with a click; some rounds click
    // on the very first frame, before the popup has begun to fade in.
    bool dismissHint(CGameScreen& game, bool atOnce) {
        if (game.hintCount() == 0) return true;
        if (atOnce) {
            ++m_counters.hintsClickedAtOnce;
        } else {
            m_run.frames(30);
        }
        m_run.click(400, 300);
        return m_run.runUntil([&] { return game.hintCount() == 0; }, 200);
    }

    // Plays until the given number of moves are made or the game is over.
    // Returns false when the board stops answering.
    bool play(CGameScreen& game, int moves) {
        int made = 0;
        for (int frame = 0; frame < 6000; ++frame) {
            if (game.isGameOver()) return finishGame(game);
            if (made >= moves) return true;
            CField& board = *game.game().board();
            if (board.levelOver() && board.state() == CField::Over) {
                if (board.panelAlpha() >= 1.0f && !board.clearStarted()) {
                    ++m_counters.levelsEnded;
                    m_run.click(400, 300);
                    continue;
                }
            } else if (board.state() == CField::Play && !board.levelOver() && !board.anyBallMoving() &&
                       !board.effectsRunning()) {
                if (moveOneBall(board)) {
                    ++made;
                    ++m_counters.moves;
                    m_run.frames(5);
                    continue;
                }
            }
            if (!m_run.frame()) return false;
        }
        return false;
    }

    // The name dialog takes the typed name; the score table window that
    // follows is closed, which leaves the menu with no kept game.
    bool finishGame(CGameScreen& game) {
        ++m_counters.gamesOver;
        CMainMenuScreen& menu = m_run.menu();
        if (game.nameDialog() != nullptr) {
            m_run.frames(20);
            m_run.type("Soak");
            m_run.key(SDLK_RETURN);
        }
        if (!m_run.runUntil([&] { return menu.scoreTableWindow() != nullptr || m_run.inputReceiver() == &menu; }, 120))
            return false;
        if (menu.scoreTableWindow() != nullptr) {
            if (!m_run.runUntil([&] { return m_run.inputReceiver() == menu.scoreTableWindow(); }, 60)) return false;
            m_run.frames(10);
            clickWidget(m_run, menu.scoreTableWindow()->closeButton());
        }
        m_gameEnded = true;
        return m_run.runUntil([&] { return m_run.inputReceiver() == &menu; }, 60);
    }

    bool gameEnded() const { return m_gameEnded; }

    // While the window is in the background the game stands still.
    bool loseAndRegainFocus(CGameScreen& game) {
        const FieldSnapshot before = game.game().board()->snapshot();
        m_run.focus(false);
        m_run.frames(20);
        const bool stood = !m_run.app().isActive() && game.game().board()->snapshot().ballColors == before.ballColors;
        m_run.focus(true);
        m_run.frames(5);
        // Back in front the board waits under the "Paused" veil until a key.
        const bool waited = game.isPaused();
        m_run.key(SDLK_SPACE);
        return stood && waited && !game.isPaused() && m_run.app().isActive();
    }

    bool toggleFullScreenInOptions(bool switchHints) {
        CMainMenuScreen& menu = m_run.menu();
        clickWidget(m_run, *menu.m_options_btn);
        if (!m_run.runUntil([&] { return menu.optionsWindow() && m_run.inputReceiver() == menu.optionsWindow(); }, 60))
            return false;
        COptionsWindow& options = *menu.optionsWindow();
        m_run.frames(10);
        const bool fullScreen = m_run.app().isFullScreen();
        clickWidget(m_run, *options.m_fs_cb);
        if (!m_run.runUntil([&] { return m_run.app().isFullScreen() != fullScreen; }, 30)) return false;
        m_run.frames(10);
        clickWidget(m_run, *options.m_fs_cb);
        if (!m_run.runUntil([&] { return m_run.app().isFullScreen() == fullScreen; }, 30)) return false;
        if (switchHints) clickWidget(m_run, *options.m_hints_cb);
        m_run.frames(5);
        clickWidget(m_run, *options.m_close_btn);
        return m_run.runUntil([&] { return m_run.inputReceiver() == &menu; }, 30);
    }

private:
    // A random idle ball to a random free cell it can reach, by dragging it
    // there or by a click on it and a click on the cell, in turn.
    bool moveOneBall(CField& board) {
        std::vector<CellPos> balls;
        std::vector<CellPos> free;
        for (const CellPos& cell : board.cells()) {
            const CBall* ball = board.ballAt(cell);
            if (!ball) {
                free.push_back(cell);
            } else if (ball->state() == CBall::Idle &&
                       board.cellBackAt(cell.row, cell.col)->state() != CCellBack::Locked) {
                balls.push_back(cell);
            }
        }
        std::shuffle(balls.begin(), balls.end(), m_random);
        std::shuffle(free.begin(), free.end(), m_random);
        for (const CellPos& from : balls) {
            for (const CellPos& to : free) {
                std::vector<CellPos> path;
                if (!board.findPath(from.row, from.col, to.row, to.col, path)) continue;
                const Vec4 a = board.cellCentre(from.row, from.col);
                const Vec4 b = board.cellCentre(to.row, to.col);
                if (m_counters.moves % 2 == 0) {
                    m_run.press(a.x, a.y);
                    m_run.move((a.x + b.x) / 2, (a.y + b.y) / 2);
                    m_run.move(b.x, b.y);
                    m_run.release(b.x, b.y);
                    ++m_counters.dragMoves;
                } else {
                    m_run.click(a.x, a.y);
                    m_run.move(b.x, b.y);
                    m_run.click(b.x, b.y);
                    ++m_counters.clickMoves;
                }
                return true;
            }
        }
        return false;
    }

    ProgramRun& m_run;
    std::mt19937& m_random;
    Counters& m_counters;
    bool m_gameEnded = false;
};

struct KeptGame {
    bool present = false;
    int level = 0;
    int score = 0;
    FieldSnapshot board;
};

KeptGame keptGameOf(CMainMenuScreen& menu) {
    KeptGame kept;
    auto* game = dynamic_cast<CGameScreen*>(menu.keptGame());
    if (!game) return kept;
    kept.present = true;
    kept.level = game->boardLevel();
    kept.score = game->boardScore();
    kept.board = game->game().board()->snapshot();
    return kept;
}

void writeCsv(const std::string& path, const std::vector<RoundSample>& samples) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream out(path);
    out << "round,seconds,frames,moves,heap_in_menu_bytes,rss_in_menu_kb,heap_after_quit_bytes,rss_after_quit_kb\n";
    for (const RoundSample& s : samples) {
        out << s.round << ',' << s.seconds << ',' << s.frames << ',' << s.moves << ',' << s.heapInMenu << ','
            << s.rssInMenuKb << ',' << s.heapAfterQuit << ',' << s.rssAfterQuitKb << '\n';
    }
}

TEST(ProgramSoak, RoundsOfPlayAndRestartsKeepTheGameAndDoNotGrowMemory) {
    if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "needs an X display";
    const double seconds = envNumber("VELMORA_SOAK_SECONDS", 20.0);
    std::mt19937 random(static_cast<unsigned>(envNumber("VELMORA_SOAK_SEED", 1.0)));
    const char* csvEnv = std::getenv("VELMORA_SOAK_CSV");
    const std::string csv = csvEnv && *csvEnv ? csvEnv : std::string(VELMORA_TEST_OUTPUT_DIR) + "/soak/program.csv";
    const std::string folder = ProgramRun::makeFolder("soak", true, true);

    Counters counters;
    std::vector<RoundSample> samples;
    KeptGame left;
    long long frames = 0;
    const auto begin = std::chrono::steady_clock::now();
    const auto elapsed = [&] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count(); };
    // At least two rounds, so that one restart is always checked.
    for (int round = 0; round < 2 || elapsed() < seconds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        RoundSample sample;
        sample.round = round;
        {
            ProgramRun run(folder);
            ASSERT_TRUE(run.start());
            CMainMenuScreen& menu = run.menu();
            EXPECT_EQ(config().m_first_start, round == 0);
            // The game left at the end of the last round is offered again.
            const KeptGame restored = keptGameOf(menu);
            ASSERT_EQ(restored.present, left.present);
            if (left.present) {
                EXPECT_EQ(restored.level, left.level);
                EXPECT_EQ(restored.score, left.score);
                EXPECT_EQ(restored.board.ballColors, left.board.ballColors);
                EXPECT_EQ(restored.board.cellStates, left.board.cellStates);
            }
            run.frames(10);

            SoakRound script(run, random, counters);
            CGameScreen* game = script.enterGame(round % 3 == 2);
            ASSERT_NE(game, nullptr) << "no game screen";
            ASSERT_TRUE(script.dismissHint(*game, round % 2 == 0)) << "the hint never went";
            ASSERT_TRUE(script.play(*game, 6)) << "the board stopped answering";
            if (!script.gameEnded()) {
                ASSERT_TRUE(script.loseAndRegainFocus(*game)) << "the game ran on in the background";
                // Escape to the menu and straight back into the kept game.
                run.key(SDLK_ESCAPE);
                ASSERT_TRUE(run.runUntil([&] { return run.inputReceiver() == &menu; }, 30));
                run.frames(10);
                game = script.enterGame(false);
                ASSERT_NE(game, nullptr) << "the kept game was not continued";
                ASSERT_TRUE(script.play(*game, 4)) << "the board stopped answering";
            }
            if (!script.gameEnded()) {
                clickWidget(run, *game->mainMenuButton());
                ASSERT_TRUE(run.runUntil([&] { return run.inputReceiver() == &menu; }, 30));
            }
            // Hints go on and off every other round, so some games open with one.
            ASSERT_TRUE(script.toggleFullScreenInOptions(round % 2 == 0)) << "options or full screen failed";
            run.frames(10);

            left = keptGameOf(menu);
            sample.heapInMenu = heapBytes();
            sample.rssInMenuKb = residentKb();
            run.pressCloseButton();
            run.frames(3);
            ASSERT_TRUE(run.quit());
            run.shutDown();
            frames += run.frameCount();
        }
        sample.heapAfterQuit = heapBytes();
        sample.rssAfterQuitKb = residentKb();
        sample.seconds = elapsed();
        sample.frames = frames;
        sample.moves = counters.moves;
        samples.push_back(sample);
        writeCsv(csv, samples);
    }
    fs::remove_all(folder);

    std::vector<long long> heapInMenu, heapAfterQuit, rssAfterQuit;
    for (const RoundSample& s : samples) {
        heapInMenu.push_back(s.heapInMenu);
        heapAfterQuit.push_back(s.heapAfterQuit);
        rssAfterQuit.push_back(s.rssAfterQuitKb * 1024);
    }
    std::printf("soak: %zu rounds in %.1f s, %lld frames, %lld moves (%lld dragged, %lld by clicks), %d games started, "
                "%d levels ended, %d games over, %d hints clicked at once\n",
                samples.size(), elapsed(), frames, counters.moves, counters.dragMoves, counters.clickMoves,
                counters.gamesStarted, counters.levelsEnded, counters.gamesOver, counters.hintsClickedAtOnce);
    std::printf("soak: heap in menu %lld -> %lld bytes, after quit %lld -> %lld bytes; RSS after quit %lld -> %lld kB\n",
                samples.front().heapInMenu, samples.back().heapInMenu, samples.front().heapAfterQuit,
                samples.back().heapAfterQuit, samples.front().rssAfterQuitKb, samples.back().rssAfterQuitKb);
    std::printf("soak: samples in %s\n", csv.c_str());
    EXPECT_GT(counters.moves, 0);

    // Growth is judged only on a run long enough to have thirds worth the name.
    const long long maxHeapGrowth = static_cast<long long>(envNumber("VELMORA_SOAK_MAX_HEAP_GROWTH_KB", 2048)) * 1024;
    const long long maxRssGrowth = static_cast<long long>(envNumber("VELMORA_SOAK_MAX_RSS_GROWTH_KB", 32768)) * 1024;
    if (samples.size() >= kMinRoundsForGrowth) {
        EXPECT_LE(lastThirdGrowth(heapInMenu), maxHeapGrowth) << "heap in the menu keeps growing";
        EXPECT_LE(lastThirdGrowth(heapAfterQuit), maxHeapGrowth) << "heap after quitting keeps growing";
        EXPECT_LE(lastThirdGrowth(rssAfterQuit), maxRssGrowth) << "resident memory keeps growing";
    } else {
        std::printf("soak: %zu rounds are too few to judge growth (%zu needed)\n", samples.size(), kMinRoundsForGrowth);
    }
}

}  // namespace
