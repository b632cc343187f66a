// Recording a game and playing it again: a bot's game written through the
// recorder replays to the same board, a recording from real play replays to
// what it recorded, and a file that is not a recording is refused with the
// line at fault.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "field_test_support.h"
#include "game/rules/field.h"
#include "game/rules/game_record.h"
#include "game/rules/game_replay.h"
#include "game/rules/level_file.h"
#include "sim_game.h"

namespace fs = std::filesystem;

namespace {

std::string readText(const fs::path& path) {
    // Binary mode keeps the line ends as they were written, since the tests search this text for
    // exact lines ending in a line feed. A file that does not open gives an empty string.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

fs::path scratchFile(const std::string& name) {
    const fs::path folder = fs::path(VELMORA_TEST_OUTPUT_DIR) / "replay";
    fs::create_directories(folder);
    return folder / name;
}

// Records whatever body does to the boards it builds for play.
std::string record(const std::string& name, const std::function<void()>& body) {
    const fs::path path = scratchFile(name);
    {
        // The inner block ends the recorder's life before the file is read back. The boards body
        // builds are local to it, so they are gone even earlier, while the recorder is still
        // active.
        CGameRecorder recorder(path.string());
        EXPECT_TRUE(recorder.ok());
        CGameRecorder::setActive(&recorder);
        body();
    }
    EXPECT_EQ(CGameRecorder::active(), nullptr) << "a recorder leaves no dangling pointer behind";
    return readText(path);
}

GameReplay parsed(const std::string& text) {
    GameReplay replay;
    std::string error;
    // A parse failure is reported without stopping, and the replay is returned as it stands.
    // Callers therefore assert the number of boards before they index into them.
    EXPECT_TRUE(Replay::parse(text, replay, error)) << error;
    return replay;
}

TEST(GameReplay, ABotGameRecordedWhilePlayedReplaysToTheSameBoard) {
    const LevelLoadResult level = LevelFile::loadFromDisk(VELMORA_RULES_TEST_DATA "/level_61.txt");
    ASSERT_TRUE(level.ok) << level.error;
    for (const BotKind bot : {BotKind::Strong, BotKind::Novice}) {
        FieldSnapshot played;
        SimOptions options;
        options.bot = bot;
        // Each call overwrites the last snapshot, so after the game this holds the board as it was
        // at the bot's final moment of rest. That is what the replayed board is compared with
        // below.
        options.atRest = [&](const CField& field) { played = field.snapshot(); };
        SimResult result;
        const std::string text = record("bot.rec", [&] { result = playLevel(level.level, 77, options); });
        const GameReplay replay = parsed(text);
        ASSERT_EQ(replay.boards.size(), 1u);
        const ReplayBoard& board = replay.boards.front();
        EXPECT_EQ(board.seed, 77u);
        EXPECT_TRUE(board.hasEnd);
        EXPECT_EQ(board.endScore, result.score);
        // Every outcome but a win is expected to read "lost", so a game recorded as unfinished
        // would fail here.
        EXPECT_EQ(board.endOutcome, result.outcome == SimResult::Won ? "won" : "lost");

        const std::unique_ptr<CField> again = Replay::play(board);
        ASSERT_NE(again, nullptr);
        // An empty string means no difference. The comparisons after it check the replay against
        // the live game itself, so a mistake in what the recorder wrote down as the end would show
        // too.
        EXPECT_EQ(Replay::compareWithRecording(board, *again), "");
        EXPECT_EQ(again->snapshot().ballColors, played.ballColors);
        EXPECT_EQ(again->snapshot().cellStates, played.cellStates);
        EXPECT_EQ(GameRecord::totalScore(*again), result.score);
    }
}

TEST(GameReplay, PreviewsAndMovesOfAPlayerAreReplayedWithTheirPath) {
    // Among equally short paths the ball takes the one last shown, so the
    // replay must show the same previews at the same moments.
    const std::string text = record("preview.rec", [] {
        auto field = makeField(makeLevel(9, 9, uniformMap(9, 9, '0'), 5, 30, 5), nullptr, 31);
        finishIntro(*field);
        for (int move = 0; move < 12; ++move) {
            settle(*field);
            if (field->levelOver()) break;
            bool moved = false;
            for (const CellPos& from : field->cells()) {
                // The order of the tests matters: pickUp selects a ball, so it is reached only for
                // a cell that holds one and only while no move has been made in this round. Once
                // moved is set, the remaining cells are passed over.
                if (moved || !field->ballAt(from) || field->pickUp(from.row, from.col) < 0) continue;
                // The farthest free cell the ball can reach, previewed twice.
                CellPos to{};
                // Only a strictly longer path replaces the choice, so among equally far cells the
                // first in cell order wins. Zero left at the end means that no free cell can be
                // reached, and the next ball is tried.
                size_t longest = 0;
                for (const CellPos& cell : field->cells()) {
                    std::vector<CellPos> path;
                    if (!field->ballAt(cell) && field->findPath(from.row, from.col, cell.row, cell.col, path) &&
                        path.size() > longest) {
                        longest = path.size();
                        to = cell;
                    }
                }
                if (longest == 0) continue;
                const Vec4 target = field->cellCentre(to.row, to.col);
                // The preview is asked for by a point on the screen, not by a cell, so the centre
                // of the target is cut to whole numbers. The same point is given twice with one 16
                // ms update between, which produces the line looked for below.
                field->refreshPathPreviewAt(static_cast<int>(target.x), static_cast<int>(target.y));
                field->update(16.0f);
                field->refreshPathPreviewAt(static_cast<int>(target.x), static_cast<int>(target.y));
                moved = field->moveSelectedTo(to.row, to.col);
                field->clearSelection();
            }
            if (!moved) break;
        }
        // The last move may still be rolling when the loop ends after its twelfth round, so the
        // board is brought to rest before it is destroyed.
        settle(*field);
    });
    EXPECT_NE(text.find("pointer "), std::string::npos) << text;
    // Each p is a preview and 16 is the update between them. The second preview uses the same
    // point, so a repeated pointer line would split this steps line and the search would fail.
    EXPECT_NE(text.find("steps p 16 p\n"), std::string::npos) << "one pointer line for both previews\n" << text;
    const GameReplay replay = parsed(text);
    ASSERT_EQ(replay.boards.size(), 1u);
    const std::unique_ptr<CField> again = Replay::play(replay.boards.front());
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(Replay::compareWithRecording(replay.boards.front(), *again), "");
}

TEST(GameReplay, TakenBackMovesAreReplayedAsTakenBack) {
    FieldSnapshot played;
    const std::string text = record("undo.rec", [&] {
        auto field = makeField(makeLevel(9, 9, uniformMap(9, 9, '0'), 5, 30, 10), nullptr, 5);
        // Undo is on before the first move, because a move made while it is off leaves nothing to
        // take back.
        field->setUndoEnabled(true);
        finishIntro(*field);
        for (int move = 0; move < 9 && !field->levelOver(); ++move) {
            settle(*field);
            bool moved = false;
            for (const CellPos& from : field->cells()) {
                if (moved || !field->ballAt(from) || field->pickUp(from.row, from.col) < 0) continue;
                for (const CellPos& to : field->cells()) {
                    std::vector<CellPos> path;
                    // The first free cell that can be reached is taken, and moved then shuts both
                    // loops. A ball that can go nowhere is put down again before the next is
                    // tried.
                    if (!moved && !field->ballAt(to) && field->findPath(from.row, from.col, to.row, to.col, path)) {
                        moved = field->moveSelectedTo(to.row, to.col);
                    }
                }
                if (!moved) field->clearSelection();
            }
            // This leaves the lambda, not the test: record still returns the text written so far
            // and the checks after it run.
            ASSERT_TRUE(moved);
            settle(*field);
            // Moves are counted from 0, so those numbered 2, 5 and 8 are taken back: three undos
            // in a full run of nine moves. The board was settled just before, as undo is refused
            // while a ball rolls.
            if (move % 3 == 2) {
                EXPECT_TRUE(field->undoLastMove());
            }
        }
        // Move 8 ends with an undo, so the board settles once more before the snapshot that the
        // replay has to match.
        settle(*field);
        played = field->snapshot();
    });
    // The line feeds on both sides make this match a line holding nothing but the word undo.
    EXPECT_NE(text.find("\nundo\n"), std::string::npos) << text;
    const GameReplay replay = parsed(text);
    ASSERT_EQ(replay.boards.size(), 1u);
    const std::unique_ptr<CField> again = Replay::play(replay.boards.front());
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(Replay::compareWithRecording(replay.boards.front(), *again), "");
    EXPECT_EQ(again->snapshot().ballColors, played.ballColors);
    EXPECT_EQ(again->snapshot().score, played.score);
}

TEST(GameReplay, OnlyTheLatestPlayBoardIsRecordedAndARestoredOneIsNotReplayed) {
    const std::string text = record("boards.rec", [] {
        const LevelDescription level = makeLevel(9, 9, uniformMap(9, 9, '1'), 5, 20, 5);
        // Built with playMode false and seed 5, this board must leave no trace: the recording is
        // expected to hold two boards, with seeds 6 and 7.
        auto preview = makeField(level, nullptr, 5, false);  // the level choice's picture
        auto first = makeField(level, nullptr, 6);
        first->setScore(120);
        auto second = makeField(level, nullptr, 7);  // replaces first, which still exists
        first->update(16.0f);                        // not recorded: first is over
        second->update(16.0f);
        // Restoring marks the second board in the recording, and Replay::play answers null for a
        // board so marked.
        ASSERT_TRUE(second->restore(first->snapshot()));
    });
    const GameReplay replay = parsed(text);
    ASSERT_EQ(replay.boards.size(), 2u) << text;
    EXPECT_EQ(replay.boards[0].seed, 6u);
    // The one call is setScore. Had the update of first after second was built been recorded,
    // there would be two calls here.
    ASSERT_EQ(replay.boards[0].calls.size(), 1u) << text;
    EXPECT_EQ(replay.boards[0].calls[0].kind, ReplayCall::Score);
    EXPECT_TRUE(replay.boards[0].hasEnd) << "a new board ends the one before";
    EXPECT_EQ(replay.boards[1].seed, 7u);
    EXPECT_TRUE(replay.boards[1].restored);
    EXPECT_EQ(Replay::play(replay.boards[1]), nullptr);
}

// The recordings in data/replays were made with velmora --record by playing
// the program in its window; each must replay to the score, outcome, balls
// and cells it recorded.
TEST(GameReplay, GamesRecordedFromRealPlayReplayToTheirRecordedEnd) {
    int boards = 0;
    // Every entry in the folder has to load as a recording, so any other file put there fails the
    // test.
    for (const auto& entry : fs::directory_iterator(VELMORA_RULES_TEST_DATA "/replays")) {
        const std::string name = entry.path().filename().string();
        GameReplay replay;
        std::string error;
        ASSERT_TRUE(Replay::load(entry.path().string(), replay, error)) << error;
        for (const ReplayBoard& board : replay.boards) {
            ASSERT_TRUE(board.hasEnd) << name;
            const std::unique_ptr<CField> again = Replay::play(board);
            // Boards that cannot be replayed, such as restored ones, are passed over and not
            // counted.
            if (!again) continue;
            EXPECT_EQ(Replay::compareWithRecording(board, *again), "") << name << " level " << board.levelNumber;
            ++boards;
        }
    }
    // Without a minimum the test would pass on an empty folder, or on recordings whose boards were
    // all passed over.
    EXPECT_GE(boards, 3) << "the recordings hold boards to replay";
}

TEST(GameReplay, AFileThatIsNoRecordingIsRefusedWithTheLineAndTheReason) {
    const std::string head = "velmora-replay 1\nboard 1 5\nlevel 5 0 20 0 3 5 " + GameRecord::hexOf("000000000000000") + "\n";
    const struct {
        std::string text;
        // A part of the expected message, found anywhere in it, so a case may give just its
        // beginning.
        std::string reason;
    } cases[] = {
        {"", "no first line"},
        {"velmora-replay\n", "line 1: not a recorded game"},
        {"velmora-replay 2\nboard 1 5\n", "line 1: recorded in format 2"},
        {"velmora-replay 1\n", "no board"},
        {"velmora-replay 1\npick 1 1\n", "line 2: 'pick' before the first board"},
        {"velmora-replay 1\nboard 1 5\npick 1 1\n", "line 3: 'pick' before the board's level line"},
        {"velmora-replay 1\nboard 1 5\n", "without its level line"},
        {"velmora-replay 1\nboard 1 -5\n", "line 2: 'board' needs a level number and a seed"},
        {"velmora-replay 1\nboard 1 99999999999\n", "line 2: 'board' needs"},
        {"velmora-replay 1\nboard 1 5\nlevel 5 0 20 0 3 5 zz\n", "line 3: the level's map is not hexadecimal"},
        {"velmora-replay 1\nboard 1 5\nlevel 5 0 20 0 3 5 abc\n", "line 3: the level's map"},
        {"velmora-replay 1\nboard 1 5\nlevel 5 0 20 0 999 5 -\n", "line 3: level number out of range"},
        {"velmora-replay 1\nboard 1 5\nlevel 5 0 20 0 3\n", "line 3: 'level' needs six numbers"},
        {head + "level 5 0 20 0 3 5 -\n", "line 4: a second level line"},
        {head + "steps 16 x\n", "line 4: 'x' is neither"},
        {head + "steps -1\n", "line 4: '-1' is neither"},
        {head + "steps nan\n", "line 4: 'nan' is neither"},
        {head + "steps 1e9\n", "line 4: '1e9' is neither"},
        {head + "steps 16 p\n", "line 4: a preview before any pointer line"},
        {head + "pick 1\n", "line 4: 'pick' needs two numbers"},
        {head + "move 1 2 3\n", "line 4: 'move' needs two numbers"},
        {head + "click 1 99999999999999999999\n", "line 4: 'click' needs two numbers"},
        {head + "score\n", "line 4: 'score' needs one number"},
        {head + "clear 1\n", "line 4: 'clear' takes nothing"},
        {head + "jump 1 1\n", "line 4: unknown item 'jump'"},
        {head + "end 10 drawn\n", "line 4: the outcome must be won, lost or unfinished"},
        {head + "balls 1 2\n", "line 4: 'balls' before the board's end line"},
        {head + "end 10 won\nballs 1 x\n", "line 5: 'x' is not a small number"},
        {head + "end 10 won\ncells 1\ncells 1\n", "line 6: a second 'cells' line"},
        {head + "end 10 won\npick 1 1\n", "line 5: 'pick' after the board's end"},
    };
    for (const auto& c : cases) {
        GameReplay replay;
        // Three empty boards serve as a marker: if parse touched its result before finding the
        // fault, the count checked at the end would change.
        replay.boards.resize(3);
        std::string error;
        EXPECT_FALSE(Replay::parse(c.text, replay, error)) << c.text;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.text << "\nsaid: " << error;
        EXPECT_EQ(replay.boards.size(), 3u) << "a refused file leaves the result alone";
    }
}

TEST(GameReplay, CommentsBlankLinesAndWindowsLineEndsAreRead) {
    // A comment stands before the format line, so that line need not be the first in the file.
    // Every line ends in a carriage return and line feed, and a value at a line's end must not
    // keep the carriage return.
    const std::string text = "# a comment\r\nvelmora-replay 1\r\n\r\nboard 4 9\r\nlevel 5 0 20 0 3 5 " +
                             GameRecord::hexOf("0 0 0 0 0 0 0 0") + "\r\nsteps 16 17.5\r\n# more\r\nclick 400 300\r\n";
    const GameReplay replay = parsed(text);
    ASSERT_EQ(replay.boards.size(), 1u);
    EXPECT_EQ(replay.boards[0].levelNumber, 4);
    EXPECT_EQ(replay.boards[0].level.map, "0 0 0 0 0 0 0 0");
    // One steps line gives a call for each of its numbers: 16 and 17.5 are calls 0 and 1, and the
    // click is call 2.
    ASSERT_EQ(replay.boards[0].calls.size(), 3u);
    EXPECT_FLOAT_EQ(replay.boards[0].calls[1].ms, 17.5f);
    EXPECT_EQ(replay.boards[0].calls[2].kind, ReplayCall::Click);
    EXPECT_FALSE(replay.boards[0].hasEnd);
    // A board whose recording stops without an end line can still be played.
    EXPECT_NE(Replay::play(replay.boards[0]), nullptr);
}

TEST(GameReplay, AMissingFileIsAClearError) {
    GameReplay replay;
    std::string error;
    EXPECT_FALSE(Replay::load("/nonexistent/game.rec", replay, error));
    EXPECT_NE(error.find("cannot be opened"), std::string::npos) << error;
}

}  // namespace
