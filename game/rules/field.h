// CField: the board of one level attempt. It holds the cells, the balls on
// them, the cell backgrounds that record how clean each cell is, the path
// markers, the previews of the next balls, the running board effects and the
// level's statistics, and it applies every rule of the game in update(). It
// draws nothing and touches no device: sounds, particles and texts go through
// a FieldHost.
#pragma once

#include <cstdint>

#include <memory>
#include <optional>
#include <vector>

#include "app/core/vec4.h"
#include "game/rules/ball.h"
#include "game/rules/board_effects.h"
#include "game/rules/cell_back.h"
#include "game/rules/field_geometry.h"
#include "game/rules/level_file.h"
#include "game/rules/path_point.h"

class CGameRecorder;
class FieldHost;

struct FieldOptions {
    // Play mode avoids lines among the first balls and records the level as
    // reached; preview mode (the level choice window) does neither.
    bool playMode = true;
    // nullptr: sounds, particles and texts go nowhere.
    FieldHost* host = nullptr;
    // The board seeds the random generator from the millisecond clock; a seed
    // given here is used instead, so a board can be rebuilt exactly.
    std::optional<unsigned int> seed;
};

// Everything of a board that the saved game keeps, in plain numbers.
struct FieldSnapshot {
    struct Preview {
        int x = 0;  // position truncated toward zero
        int y = 0;
        int color = 0;
    };
    std::vector<int> ballColors;  // one per board position in row order, holes too; -1 none
    std::vector<int> cellStates;  // one per cell in row order, holes skipped
    std::vector<Preview> previews;
    int score = 0;
    int statScoreOnLevel = 0;
    int statBallsExploded = 0;
    int statTimeOnLevel = 0;
    int statTimeBonus = 0;
    int statChains = 0;
    int statChainBonus = 0;
};

class CField {
public:
    enum State { Play = 0, Spawning = 1, Intro = 2, Over = 3 };

    static constexpr int kEmptyBoardBonus = 25000;
    static constexpr int kStrikePoints = 100;
    static constexpr int kCleanCellPoints = 300;
    static constexpr int kChainBonusPerChain = 1250;
    static constexpr int kStreakLength = 5;
    // Percentages of cell counts use the single-precision 0.01, so exact
    // products come out one lower after truncation (50 cells at 20 percent
    // place 9 balls); the products themselves are formed in double precision.
    static constexpr double kPercentFactor = static_cast<double>(0.01f);
    // A truncated count from such a product, never above limit.
    static int countFromPercent(double product, int limit);

    CField(const LevelDescription& level, int levelNumber, const FieldOptions& options = {});
    ~CField();
    CField(const CField&) = delete;
    CField& operator=(const CField&) = delete;

    void update(float dtMs);
    // One update with exactly the rules of update() for a board nobody
    // watches (the simulator's measuring mode): the same balls, cells, score,
    // statistics and random numbers after every call. It skips what only
    // feeds the drawing (cell background and path marker fades, the streak
    // meter's and previews' fades stay where they are) and only touches the
    // balls that are animating; the end tests run again only after something
    // changed. Boards, states and effects it cannot shortcut get every rule
    // step of update(), without the fades.
    void updateRules(float dtMs);
    // Measuring mode a journey at a time. While the one thing moving is a
    // ball rolling along its path (no other ball animating but resting ones
    // shrinking back to size, no effect, the end steps with nothing to do),
    // the updates until it passes its last waypoint change nothing but where
    // it is, those balls' sizes, the clocks and the fades.
    // Runs them all at once, leaving the board exactly as that many
    // updateRules() calls would, and returns how many; 0, with nothing done,
    // when the next update may do more or the journey takes more than
    // maxUpdates.
    int updateRulesJourney(float dtMs, int maxUpdates);
    // At least one updateRules() (or whole journey), and more for as long as
    // they change nothing a caller looking between updates could see: no
    // ball changed state and the end steps had nothing to do, so the state,
    // the end of the level and whether the board rests are as they were. At
    // most maxUpdates (at least 1); returns how many ran.
    int updateRulesWhileQuiet(float dtMs, int maxUpdates);
    // In Play, the level not over, no effect running and every ball resting:
    // the moment a careful player moves.
    bool atRest() const;

    // Geometry.
    const FieldGeometry& geometry() const { return m_geometry; }
    int rowOf(int y) const { return m_geometry.rowOf(y); }
    int columnOf(int x, int y) const { return m_geometry.columnOf(x, y); }
    Vec4 cellCentre(int row, int col) const { return m_geometry.cellCentre(row, col); }
    bool cellExists(int row, int col) const {
        return m_geometry.inRange(row, col) && m_cellBacks[static_cast<size_t>(index(row, col))] != nullptr;
    }

    // Picking up and moving.
    int pickUp(int row, int col);
    bool isSelected(int row, int col) const;
    void clearSelection();
    bool moveSelectedTo(int row, int col);
    // The shown path for the cell under the host's mouse pointer.
    void refreshPathPreview();
    void refreshPathPreviewAt(int x, int y);
    bool findPath(int fromRow, int fromCol, int toRow, int toCol, std::vector<CellPos>& out) const;

    // The click on the statistics panel of an ended level.
    void onClick(int x, int y);

    // Read access for drawing, saving, the statistics panel and tools.
    int state() const { return m_state; }
    int levelNumber() const { return m_levelNumber; }
    int colorCount() const { return m_colorCount; }
    int jokerPercent() const { return m_jokerPercent; }
    int newBallsPercent() const { return m_newBallsPercent; }
    bool levelOver() const { return m_levelOver; }
    bool levelCompleted() const { return m_levelCompleted; }
    bool moveFinished() const { return m_moveFinished; }
    bool clearStarted() const { return m_clearStarted; }
    int score() const { return m_score; }
    void setScore(int score);
    int statScoreOnLevel() const { return m_statScoreOnLevel; }
    int statBallsExploded() const { return m_statBallsExploded; }
    int statTimeOnLevel() const { return m_statTimeOnLevel; }
    int statTimeBonus() const { return m_statTimeBonus; }
    int statChains() const { return m_statChains; }
    int statChainBonus() const { return m_statChainBonus; }
    int idleTime() const { return m_idleTime; }
    int lineStreak() const { return m_lineStreak; }
    float streakMeter() const { return m_streakMeter; }
    float newCellsAlpha() const { return m_newCellsAlpha; }
    float panelAlpha() const { return m_panelAlpha; }
    const CShaker& shaker() const { return m_shaker; }
    CShaker& shaker() { return m_shaker; }
    const std::vector<CellPos>& lastPath() const { return m_lastPath; }
    const std::vector<std::unique_ptr<CBoardEffect>>& effects() const { return m_effects; }
    bool effectsRunning() const { return !m_effects.empty(); }
    FieldHost& host() const { return *m_host; }

    // Per-cell objects; nullptr for holes, empty cells and positions outside.
    CBall* ballAt(int row, int col) const {
        return m_geometry.inRange(row, col) ? m_field[static_cast<size_t>(index(row, col))].get() : nullptr;
    }
    CBall* ballAt(CellPos cell) const { return ballAt(cell.row, cell.col); }
    CCellBack* cellBackAt(int row, int col) const {
        return m_geometry.inRange(row, col) ? m_cellBacks[static_cast<size_t>(index(row, col))].get() : nullptr;
    }
    // The same by a position's index (geometry().indexOf()) for a position
    // known to be on the board, such as one of cells(): the bots read every
    // cell at every move.
    const CBall* ballAtIndex(int position) const { return m_field[static_cast<size_t>(position)].get(); }
    // The colour of that ball, -1 for none: kept beside the balls, so reading
    // every cell's colour does not visit every ball.
    int ballColorAtIndex(int position) const { return m_ballColors[static_cast<size_t>(position)]; }
    // The positions whose colour changed, oldest first (a position may come
    // more than once), so that a reader keeping the colours it last read
    // looks only at the entries added since. The list starts over when it
    // grows long, and then the round counts on; the serial tells boards
    // apart. A reader of another board or round reads every cell again.
    const std::vector<int>& colourChanges() const { return m_colourChanges; }
    unsigned colourChangeRound() const { return m_colourChangeRound; }
    unsigned boardSerial() const { return m_boardSerial; }
    const CCellBack* cellBackAtIndex(int position) const { return m_cellBacks[static_cast<size_t>(position)].get(); }
    CPathPoint* pathPointAt(int row, int col) const;
    // The ball picked up by the player, if any.
    CBall* selectedBall(CellPos* where = nullptr) const;
    bool anyBallMoving() const;
    // Cells not yet clean (dirty, worn or locked): the level is won at 0.
    int cellsLeftToClean() const;
    // The next balls: previews in play, or the balls just put on the board while
    // they grow in (state Spawning).
    std::vector<CBall*> previews() const;
    // Every cell of the board in row order.
    const std::vector<CellPos>& cells() const { return m_cells; }

    // Set-up for restoring a saved board, tools and tests.
    // A resting ball on a free cell; nullptr for a hole or an occupied cell.
    CBall* putBall(int row, int col, int color);
    void setCellState(int row, int col, int state);
    void addPreview(const Vec4& position, int color);

    FieldSnapshot snapshot() const;
    // Replaces the random start with a saved board (the board stays in Intro
    // and fades in again). Missing ball colours read as none and missing cell
    // states as clean. False, and nothing changed, when either list is empty.
    bool restore(const FieldSnapshot& saved);

    // Taking back the player's last move. While enabled, every move the
    // player starts first keeps the board as it stands (balls, cells,
    // previews, score, streak, statistics; not the level clock, which runs
    // on). Undo is there once per move, only while the board rests in play,
    // and a second undo in a row does nothing. Off by default: the measuring
    // tools move thousands of times a second and never take a move back.
    void setUndoEnabled(bool enabled);
    bool canUndo() const;
    bool undoLastMove();

    // Rules shared with the board effects.
    void awardPoints(int points, const Vec4& position, bool large);
    // A blast ring passing over a cell: straight to clean, with points.
    void cleanCellDirectly(int row, int col);
    // An effect's strike on the ball on the cell.
    void explodeBall(CBall& ball, CellPos cell);
    // Where a blast ring of this centre and radius strikes (measuring mode).
    // Worked out once and kept for later boards of the same shape: games of
    // one level meet the same centres again and again.
    std::shared_ptr<const CBlastRing::Course> ringCourse(const Vec4& centre, float radius);
    // Counts every ball coming to rest, and every ball or cell state set from
    // outside the updates: what can give a cell an effect struck before
    // something to strike again.
    int restingChanges() const { return m_restingChanges; }

    // The turn cycle, public so that tools and tests can drive single steps.
    void chooseNewBalls();
    void placeNewBalls();
    // Would colour c complete a line at this cell on the scratch colour grid?
    bool wouldCompleteLine(int row, int col, int color);

private:
    void buildCells(const LevelDescription& level, std::vector<CellPos>& locked);
    // fadeIn: the balls appear one by one as on a new board (a saved game);
    // otherwise they stand at once (an undo).
    bool restoreBoard(const FieldSnapshot& saved, bool fadeIn);
    void placeFirstBalls(int fillPercent, bool playMode, const std::vector<CellPos>& locked);
    void computeSweepDelays();
    int cellCount() const { return static_cast<int>(m_cells.size()); }
    int index(int row, int col) const { return m_geometry.indexOf(row, col); }
    // ballAt() for one of m_cells, which are always in range: the whole-board
    // loops of every update skip the range test.
    CBall* ballOnCell(const CellPos& cell) const {
        return m_field[static_cast<size_t>(index(cell.row, cell.col))].get();
    }
    std::unique_ptr<CBall> makeBall(int color, const Vec4& position) const;
    void forgetSpawning(const CBall* ball);

    // Update steps.
    void updateStreakMeter();
    // update() and, unwatched, measuring mode's fallback: that skips what
    // only the drawing reads (cell fades in play, path markers).
    void step(float dtMs, bool watched);
    bool updateBalls(float dtMs, bool watched);
    void updateCells(float dtMs);
    void introEndTest();
    void overEndTest();
    void spawningEndTest();
    void removeDeadBalls();
    // The dead ball on the cell leaves it, and the special ball it was to
    // leave grows in.
    void removeDeadBall(CellPos cell);
    void resolveLines();
    void updateEffects(float dtMs, bool watched);
    // Unwatched, the test of clean cells starts past the cells it found clean
    // before: within the updates a clean cell stays clean.
    void endOfLevelTest(bool watched = true);
    void emptyBoardBonus();
    // Every step above from introEndTest on, in the order an update runs them.
    void endSteps(float dtMs, bool watched);

    // What updateRules() looks at: the balls not resting (and resting balls
    // still settling after growing in), in row order.
    void collectActiveBalls();
    // The list after the selected ball set off from `from` to `to`, as a
    // fresh collection would give it.
    void noteSetOff(CellPos from, CellPos to, CBall* ball);
    void runEndSteps(float dtMs);
    // Measuring mode over a stretch where nothing rolls and no ball will
    // change state: balls waiting, growing in, exploding or shrinking back,
    // with the end steps quiet and nobody listening. Works out from each ball
    // how many updates pass before the first one would change state and runs
    // them at once, leaving the board as that many updateRules() calls would;
    // returns how many (at most maxUpdates), 0 with nothing done when the
    // next update may change something.
    int updateRulesQuietStretch(float dtMs, int maxUpdates);
    // The rest of `updates` quiet updates, shared by a whole journey and a
    // quiet stretch: every animating ball but `alreadyRun` run through them,
    // then the clocks and the shake.
    void runQuietStretch(float dtMs, int updates, const CBall* alreadyRun);
    void forgetShortcuts() {
        m_activeValid = false;
        m_activePatchable = false;
        m_activated.clear();
        m_endStepsQuiet = false;
    }
    // A ball on the cell may have started animating (exploded, grown in) or
    // left: the list, if kept, needs looking at only there.
    void noteActivated(CellPos cell) {
        if (!m_activeValid && !m_activePatchable) return;
        m_activated.push_back(cell);
        m_activeValid = false;
        m_activePatchable = true;
    }

    // Lines.
    void detectLine(CellPos origin, const Axis& axis);
    void lineFound(const std::vector<CellPos>& line, int color);
    void startClearing();

    FieldGeometry m_geometry;
    FieldHost* m_host;

    // A board built for play while a game recorder is active reports to it.
    CGameRecorder* activeRecorder() const;
    void deselectAll();
    bool m_recorded = false;
    int m_state = Intro;
    int m_levelNumber = 0;
    int m_colorCount = 0;
    int m_jokerPercent = 0;
    int m_newBallsPercent = 0;
    bool m_levelOver = false;
    bool m_levelCompleted = false;
    bool m_moveFinished = false;
    CBall* m_movedBall = nullptr;
    std::vector<CellPos> m_lastPath;
    // Where the only balls with these flags can stand, so that finding or
    // clearing them reads one cell instead of the board. Only pickUp() selects
    // a ball and only moveSelectedTo() sets a ball off, and balls change cells
    // only there, so a flagged ball stays on the cell noted here until it is
    // destroyed (a ball put on the board later starts unflagged). {-1, -1}:
    // no ball has the flag.
    CellPos m_selectedCell{-1, -1};
    CellPos m_movedCell{-1, -1};

    std::vector<std::unique_ptr<CBall>> m_field;
    // Per position, the colour of the ball in m_field or -1; every change of
    // a slot goes through setSlot().
    std::vector<int> m_ballColors;
    CBall* setSlot(int position, std::unique_ptr<CBall> ball);
    std::vector<int> m_colourChanges;
    unsigned m_colourChangeRound = 0;
    unsigned m_boardSerial = 0;
    std::vector<int> m_colors;
    std::vector<std::unique_ptr<CCellBack>> m_cellBacks;
    std::vector<std::unique_ptr<CPathPoint>> m_pathPoints;
    std::vector<CellPos> m_cells;

    std::vector<std::unique_ptr<CBoardEffect>> m_effects;
    std::vector<std::unique_ptr<CBall>> m_newCells;
    std::vector<CBall*> m_spawning;  // owned by the field array
    float m_newCellsAlpha = 0.0f;
    float m_newCellsAlphaStep = 0.08f;

    int m_score = 0;
    bool m_clearStarted = false;
    float m_panelAlpha = 0.0f;
    float m_panelAlphaStep = 0.04f;
    int m_statScoreOnLevel = 0;
    int m_statBallsExploded = 0;
    int m_statTimeOnLevel = 0;
    int m_statTimeBonus = 0;
    int m_statChains = 0;
    int m_statChainBonus = 0;
    int m_idleTime = 0;
    int m_lineStreak = 0;
    struct UndoPoint {
        FieldSnapshot board;
        int lineStreak = 0;
    };
    bool m_undoEnabled = false;
    std::optional<UndoPoint> m_undo;
    float m_streakMeter = 0.0f;
    CShaker m_shaker;

    // Path search scratch, kept between searches.
    static constexpr size_t kNeighbourCount = 6;
    // Per position, its neighbours' positions in the order neighbours() gives
    // them, -1 where no cell is: six per position, built with the cells.
    std::vector<int> m_pathSteps;
    // Per position and AxisStep (six per position): the position one step on,
    // -1 where no cell is. Built with the cells; the line walks follow it.
    static constexpr size_t kAxisStepCount = 6;
    std::vector<int> m_axisSteps;
    int axisStep(int position, AxisStep direction) const {
        return m_axisSteps[static_cast<size_t>(position) * kAxisStepCount + static_cast<size_t>(direction)];
    }
    CellPos cellOfPosition(int position) const {
        return {position / m_geometry.width(), position % m_geometry.width()};
    }
    // The path search works on bit sets of the cells laid out so that every
    // neighbour is one fixed shift away: a cell (row, col) is bit
    // row * m_bitStride + col + (rows above the middle: middle row - row), with
    // an empty column between rows. m_positionBit maps a position to its bit
    // (-1 for positions that are no cell); m_freeBits holds the cells without
    // a ball, kept by setSlot; m_pathLayers holds the cells of each distance
    // from the target of the last search, one set after the other.
    std::vector<int> m_positionBit;
    size_t m_bitStride = 0;
    size_t m_bitWords = 0;
    std::vector<uint64_t> m_freeBits;
    mutable std::vector<uint64_t> m_pathLayers;
    mutable std::vector<uint64_t> m_pathReached;  // every layer so far
    mutable std::vector<uint64_t> m_pathScratch;
    bool inPathLayer(size_t layer, int position) const {
        const int bit = m_positionBit[static_cast<size_t>(position)];
        return bit >= 0 && ((m_pathLayers[layer * m_bitWords + static_cast<size_t>(bit) / 64] >> (bit % 64)) & 1u);
    }
    std::vector<CellPos> m_movePath;
    // What `updates` updates of dtMs do besides the balls, the cells, the
    // shake and the end steps: the streak meter, the idle and level clocks,
    // and the new balls' fade.
    void advanceClocks(float dtMs, int updates);
    // Counts every cell background's sweep delay down by one update; the
    // longest left.
    float countDownSweep(float dtMs);
    // The updates of dtMs a ball takes from the centre of position `from` to
    // that of `to`, -1 if it never gets there. Worked out once per pair of
    // neighbours and board shape, and looked up after that.
    int rollUpdatesBetween(int from, int to, float dtMs);
    // chooseNewBalls() scratch: the free cells still to pick from.
    std::vector<CellPos> m_freeCells;

    // Line resolution scratch: the cells of the marked balls of one update.
    std::vector<CellPos> m_resolution;
    std::vector<CellPos> m_line;
    // A line needs resting balls, and a scan finds every line among them, so
    // after a scan only a ball coming to rest can make a new one, and only
    // through its own cell: such balls are listed and only the stretches
    // through them are scanned (see resolveLines()). A ball put on the board,
    // or a restored one, makes the whole board be scanned again.
    bool m_linesUnchanged = false;
    std::vector<CellPos> m_cameToRest;
    std::vector<CellPos> m_stretch;
    // A ball on the cell at rest.
    bool matchesResting(CellPos cell) const {
        const CBall* ball = cellExists(cell.row, cell.col) ? ballAt(cell) : nullptr;
        return ball && ball->state() == CBall::Idle;
    }
    // A run of three or more resting colour-strike and blast balls on the board.
    bool m_strikeRun = false;
    bool m_linesFound = false;
    bool inStrikeRun(CellPos cell) const;
    // detectLine() from each origin in turn, then the marked balls among
    // them listed for resolution.
    void scanAxis(const Axis& axis, const std::vector<CellPos>& origins);

    struct ActiveBall {
        CellPos cell;
        CBall* ball;
    };
    std::vector<ActiveBall> m_active;
    bool m_activeValid = false;
    // Every ball not on the list and not on a cell in m_activated is settled,
    // so a collection reads only those cells.
    bool m_activePatchable = false;
    std::vector<CellPos> m_activated;
    std::vector<ActiveBall> m_activeMerged;  // collectActiveBalls() scratch
    // The end steps of the last updateRules() changed nothing.
    bool m_endStepsQuiet = false;
    // The last updateRules() changed no ball's state and did not run the end
    // steps.
    bool m_lastUpdateQuiet = false;
    int m_restingChanges = 0;
    // The first cells in row order that were clean at the last unwatched end
    // test; only set from outside (setCellState, a restored board) can one of
    // them need cleaning again.
    size_t m_cleanPrefix = 0;
    // The balls that may have died in this update are all on the active list.
    bool m_deadOnList = false;
    // False while measuring mode knows no ball on the board is dead.
    bool m_deadBallsPossible = true;
    // Balls that died while the board was over stay until a later scan.
    bool m_deadBallsKept = false;
    int m_ballsRemoved = 0;
};
