#include "game/rules/field.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>
#include <tuple>

#include "game/rules/field_host.h"
#include "app/core/random.h"
#include "game/rules/game_record.h"

namespace {

constexpr int kMaxColourTries = 50;
constexpr float kSweepMsPerPx = 4.0f;
constexpr float kSweepStartX = 1024.0f;
constexpr float kDelayDoneMs = 0.001f;
constexpr float kStreakMeterStep = 0.01f;
constexpr float kStreakMeterPerLine = 0.25f;
constexpr size_t kMaxColourChanges = 4096;

// Every board gets its own serial, so that a reader can tell a new board from
// the one it read before, even at the same address.
std::atomic<unsigned> boardsBuilt{0};

// A position truncated toward zero for the saved game. A saved game may place a
// preview anywhere an int reaches; a float there can round just past the int
// range, which is kept at its end instead of being converted out of range.
int truncatedCoordinate(float value) {
    if (std::isnan(value)) return 0;
    if (value >= static_cast<float>(INT_MAX)) return INT_MAX;
    if (value <= static_cast<float>(INT_MIN)) return INT_MIN;
    return static_cast<int>(value);
}

unsigned int millisecondClock() {
    using namespace std::chrono;
    return static_cast<unsigned int>(
        duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

int cellStateFromMap(char c) {
    switch (c) {
        case '0':
            return CCellBack::Dirty;
        case '1':
            return CCellBack::Worn;
        case '2':
            return CCellBack::Clean;
        case '4':
            return CCellBack::Locked;
        default:
            return -1;
    }
}

bool isSavedCellState(int state) {
    return state == CCellBack::Dirty || state == CCellBack::Worn || state == CCellBack::Clean ||
           state == CCellBack::Locked;
}

}  // namespace

FieldHost& FieldHost::null() {
    static FieldHost silent;
    return silent;
}

CField::CField(const LevelDescription& level, int levelNumber, const FieldOptions& options)
    : m_host(options.host ? options.host : &FieldHost::null()), m_boardSerial(++boardsBuilt) {
    const unsigned int seed = options.seed ? *options.seed : millisecondClock();
    Random::seed(seed);
    m_levelNumber = levelNumber;
    m_recorded = options.playMode && CGameRecorder::active();
    if (m_recorded) CGameRecorder::active()->boardStarted(*this, level, seed);
    m_colorCount = level.colorCount;
    m_newBallsPercent = level.newBallsPercent;
    m_jokerPercent = level.jokerPercent;
    m_geometry = FieldGeometry(std::clamp(level.rows, 0, FieldGeometry::kMaxSide),
                               std::clamp(level.width, 0, FieldGeometry::kMaxSide));

    std::vector<CellPos> locked;
    buildCells(level, locked);
    placeFirstBalls(level.fillPercent, options.playMode, locked);
    chooseNewBalls();
    computeSweepDelays();
    m_state = Intro;
    if (options.playMode) {
        m_host->raiseHighestLevel(levelNumber);
    }
}

CField::~CField() {
    if (CGameRecorder* recorder = activeRecorder()) recorder->boardEnded(*this);
}

CGameRecorder* CField::activeRecorder() const { return m_recorded ? CGameRecorder::active() : nullptr; }

void CField::setScore(int score) {
    if (CGameRecorder* recorder = activeRecorder()) recorder->scoreSet(*this, score);
    m_score = score;
}

int CField::countFromPercent(double product, int limit) {
    if (product > static_cast<double>(limit)) return limit;
    return product > 0.0 ? static_cast<int>(product) : 0;
}

void CField::buildCells(const LevelDescription& level, std::vector<CellPos>& locked) {
    const int positions = m_geometry.positionCount();
    m_field.clear();
    m_field.resize(static_cast<size_t>(positions));
    m_ballColors.assign(static_cast<size_t>(positions), -1);
    m_cellBacks.clear();
    m_cellBacks.resize(static_cast<size_t>(positions));
    m_pathPoints.clear();
    m_pathPoints.resize(static_cast<size_t>(positions));
    m_colors.assign(static_cast<size_t>(positions), -1);
    m_cells.clear();

    int k = 0;
    for (int row = 0; row < m_geometry.rows(); ++row) {
        for (int col = 0; col < m_geometry.rowLength(row); ++col, ++k) {
            const int state = cellStateFromMap(level.mapCharacter(k));
            if (state < 0) {
                continue;
            }
            const Vec4 centre = cellCentre(row, col);
            m_cellBacks[static_cast<size_t>(index(row, col))] = std::make_unique<CCellBack>(centre, state);
            m_pathPoints[static_cast<size_t>(index(row, col))] = std::make_unique<CPathPoint>(centre);
            m_cells.push_back({row, col});
            if (state == CCellBack::Locked) {
                locked.push_back({row, col});
            }
        }
    }
    // Per cell and direction, the index of the cell one step away, or -1.
    const auto stepTable = [&](std::vector<int>& table, size_t directions, const auto& next) {
        table.assign(static_cast<size_t>(positions) * directions, -1);
        for (const CellPos& cell : m_cells) {
            for (size_t d = 0; d < directions; ++d) {
                const CellPos to = next(cell, d);
                if (cellExists(to.row, to.col))
                    table[static_cast<size_t>(index(cell.row, cell.col)) * directions + d] = index(to.row, to.col);
            }
        }
    };
    stepTable(m_pathSteps, kNeighbourCount,
              [this](CellPos cell, size_t d) { return m_geometry.neighbours(cell.row, cell.col)[d]; });
    // The path search's bit layout; every cell starts free.
    const int middle = m_geometry.middleRow();
    m_bitStride = static_cast<size_t>(m_geometry.width() + middle + 1);
    m_bitWords = (static_cast<size_t>(m_geometry.rows()) * m_bitStride + 63) / 64;
    m_positionBit.assign(static_cast<size_t>(positions), -1);
    m_freeBits.assign(m_bitWords, 0);
    for (const CellPos& cell : m_cells) {
        const size_t bit = static_cast<size_t>(cell.row) * m_bitStride +
                           static_cast<size_t>(cell.col + (cell.row < middle ? middle - cell.row : 0));
        m_positionBit[static_cast<size_t>(index(cell.row, cell.col))] = static_cast<int>(bit);
        m_freeBits[bit / 64] |= uint64_t{1} << (bit % 64);
    }
    stepTable(m_axisSteps, kAxisStepCount,
              [this](CellPos cell, size_t d) { return m_geometry.step(cell, static_cast<AxisStep>(d)); });
}

void CField::placeFirstBalls(int fillPercent, bool playMode, const std::vector<CellPos>& locked) {
    // Locked cells always get a ball, first and in map order.
    std::vector<CellPos> candidates = locked;
    for (const CellPos& cell : m_cells) {
        if (cellBackAt(cell.row, cell.col)->state() != CCellBack::Locked && !ballAt(cell)) {
            candidates.push_back(cell);
        }
    }
    int n = countFromPercent(static_cast<double>(cellCount()) * fillPercent * kPercentFactor, cellCount());
    n = std::max(n, static_cast<int>(locked.size()));

    size_t lockedLeft = locked.size();
    for (int placed = 0; placed < n && !candidates.empty(); ++placed) {
        size_t pick = 0;
        if (lockedLeft > 0) {
            --lockedLeft;
        } else {
            pick = static_cast<size_t>(Random::below(static_cast<int>(candidates.size())));
        }
        const CellPos cell = candidates[pick];
        int color = Random::below(m_colorCount);
        if (playMode) {
            for (int tries = 1; tries < kMaxColourTries && wouldCompleteLine(cell.row, cell.col, color); ++tries) {
                color = Random::below(m_colorCount);
            }
        }
        auto ball = makeBall(color, cellCentre(cell.row, cell.col));
        ball->appear();
        setSlot(index(cell.row, cell.col), std::move(ball));
        m_colors[static_cast<size_t>(index(cell.row, cell.col))] = color;
        candidates.erase(candidates.begin() + static_cast<std::ptrdiff_t>(pick));
    }
}

std::unique_ptr<CBall> CField::makeBall(int color, const Vec4& position) const {
    return std::make_unique<CBall>(color, 0, position, CBall::kDefaultSizePx);
}

void CField::computeSweepDelays() {
    float minX = kSweepStartX;
    for (const CellPos& cell : m_cells) {
        minX = std::min(minX, cellCentre(cell.row, cell.col).x);
    }
    for (const CellPos& cell : m_cells) {
        const float delay = (cellCentre(cell.row, cell.col).x - minX + 1.0f) * kSweepMsPerPx;
        cellBackAt(cell.row, cell.col)->setDelay(delay);
        if (CBall* ball = ballAt(cell)) {
            ball->setTimer(delay);
        }
    }
}

CPathPoint* CField::pathPointAt(int row, int col) const {
    return m_geometry.inRange(row, col) ? m_pathPoints[static_cast<size_t>(index(row, col))].get() : nullptr;
}

CBall* CField::selectedBall(CellPos* where) const {
    CBall* ball = cellExists(m_selectedCell.row, m_selectedCell.col) ? ballAt(m_selectedCell) : nullptr;
    if (!ball || !ball->selected()) return nullptr;
    if (where) *where = m_selectedCell;
    return ball;
}

bool CField::anyBallMoving() const {
    // A ball sets off only in moveSelectedTo(), which puts it on the list or
    // drops the list, so while the list is valid every moving ball is on it.
    if (m_activeValid) {
        return std::any_of(m_active.begin(), m_active.end(),
                           [](const ActiveBall& active) { return active.ball->state() == CBall::Moving; });
    }
    for (const CellPos& cell : m_cells) {
        const CBall* ball = ballAt(cell);
        if (ball && ball->state() == CBall::Moving) return true;
    }
    return false;
}

int CField::cellsLeftToClean() const {
    return static_cast<int>(std::count_if(m_cells.begin(), m_cells.end(), [this](const CellPos& cell) {
        return cellBackAt(cell.row, cell.col)->needsCleaning();
    }));
}

std::vector<CBall*> CField::previews() const {
    std::vector<CBall*> result;
    if (m_state == Spawning) {
        result = m_spawning;
    } else {
        for (const auto& ball : m_newCells) result.push_back(ball.get());
    }
    return result;
}

void CField::forgetSpawning(const CBall* ball) {
    m_spawning.erase(std::remove(m_spawning.begin(), m_spawning.end(), ball), m_spawning.end());
    if (m_movedBall == ball) m_movedBall = nullptr;
}

// ---------------------------------------------------------------------------
// One update

void CField::update(float dtMs) { step(dtMs, true); }

void CField::step(float dtMs, bool watched) {
    if (CGameRecorder* recorder = activeRecorder()) recorder->step(*this, dtMs);
    advanceClocks(dtMs, 1);
    const bool died = updateBalls(dtMs, watched);
    if (watched) {
        updateCells(dtMs);
    } else if (m_state == Intro || m_state == Over) {
        // The sweep delays decide when these states end.
        countDownSweep(dtMs);
    }
    m_shaker.update();
    // Unwatched, the dead-ball scan runs only after a ball died: any other
    // dead ball was removed by the update that saw it die, or was kept while
    // the board was over, which the scan remembers.
    if (!watched) m_deadBallsPossible = died;
    endSteps(dtMs, watched);
    m_deadBallsPossible = true;
    forgetShortcuts();
}

// Why the shortcuts give the same game: without a running effect, the end
// steps (spawning end, dead balls, lines, effects, end of
// level, empty-board bonus) read only which balls stand where, their states,
// and the previews. A resting ball changes none of that by itself, so only the
// animating balls need updating, and when none of them changed state the end
// steps would do exactly what they did last time: nothing, if that is what
// they did. The exceptions are the ends of Intro and Over, which the cell
// backgrounds' sweep delays decide: in those states they are counted down at
// every update, and the end steps run at every update once the last has run
// out. (The statistics panel's fade in Over moves only when they run.)
//
// While an effect runs the end steps run at every update, as the effect does
// its work there, but the balls still need no update unless they animate: the
// list stays as long as no ball started animating or left the board.
void CField::updateRules(float dtMs) {
    // The fade-in and the clearing of an ended level take the shortcuts too,
    // but their end depends on the cell backgrounds' sweep delays, which
    // every update counts down.
    const bool sweeping = (m_state == Intro || m_state == Over) && m_effects.empty();
    if (m_state != Play && m_state != Spawning && !sweeping) {
        step(dtMs, false);
        m_lastUpdateQuiet = false;
        return;
    }
    if (!m_activeValid) collectActiveBalls();
    advanceClocks(dtMs, 1);
    m_moveFinished = false;
    bool stateChanged = false;
    bool died = false;
    for (const ActiveBall& active : m_active) {
        CBall* ball = active.ball;
        // A ball that settled since the list was made: its update would do
        // nothing.
        if (ball->settled()) continue;
        const int before = ball->state();
        ball->update(dtMs, *m_host);
        const int after = ball->state();
        if (after == before) continue;
        stateChanged = true;
        if (after == CBall::Dead) died = true;
        if (before == CBall::Moving) {
            m_movedBall = ball;
            m_moveFinished = true;
        }
        if (after == CBall::Idle) {
            m_cameToRest.push_back(active.cell);
            ++m_restingChanges;
        }
    }
    const bool sweepDone = sweeping && countDownSweep(dtMs) <= kDelayDoneMs;
    m_shaker.update();
    m_lastUpdateQuiet = !(stateChanged || !m_endStepsQuiet || sweepDone);
    if (!m_lastUpdateQuiet) {
        // Only a ball updated here can have died: every other one was
        // removed by the update that saw it die.
        m_deadBallsPossible = died;
        m_deadOnList = died;
        runEndSteps(dtMs);
        m_deadBallsPossible = true;
        m_deadOnList = false;
    }
    // Listed now rather than at the next update, so that the rest test and
    // the pick-up before the next move read the list instead of the board.
    // Nothing between two updates changes a ball without dropping the list.
    if (!m_activeValid && (m_state == Play || m_state == Spawning) && m_effects.empty()) collectActiveBalls();
}

int CField::updateRulesWhileQuiet(float dtMs, int maxUpdates) {
    int ran = 0;
    while (ran < maxUpdates) {
        const int rolled = updateRulesJourney(dtMs, maxUpdates - ran);
        if (rolled > 0) {
            ran += rolled;
            continue;
        }
        const int waited = updateRulesQuietStretch(dtMs, maxUpdates - ran);
        if (waited > 0) {
            ran += waited;
            continue;
        }
        updateRules(dtMs);
        ++ran;
        if (!m_lastUpdateQuiet) break;
    }
    return ran;
}

// A quiet update (see updateRules()) changes the clocks, the shake and the
// balls it updates, and nothing else. Each ball's next state change is its
// own affair, so the fewest updates any ball takes to its next change are
// quiet for all of them.
int CField::updateRulesQuietStretch(float dtMs, int maxUpdates) {
    if ((m_state != Play && m_state != Spawning) || !m_activeValid || !m_endStepsQuiet || !m_effects.empty() ||
        !m_host->isNull()) {
        return 0;
    }
    int updates = maxUpdates;
    for (const ActiveBall& active : m_active) {
        const CBall* ball = active.ball;
        if (ball->settled()) continue;
        updates = ball->quietUpdates(dtMs, updates);
        if (updates <= 0) return 0;
    }
    runQuietStretch(dtMs, updates, nullptr);
    m_lastUpdateQuiet = true;
    return updates;
}

int CField::updateRulesJourney(float dtMs, int maxUpdates) {
    if (m_state != Play || !m_activeValid || !m_endStepsQuiet || !m_effects.empty()) return 0;
    // Balls that rest but still shrink back to their size after growing in
    // may share the journey: they stay at rest whatever happens.
    CBall* traveller = nullptr;
    for (const ActiveBall& active : m_active) {
        const CBall* ball = active.ball;
        if (ball->settled() || ball->state() == CBall::Idle) continue;
        if (traveller || ball->state() != CBall::Moving) return 0;
        traveller = active.ball;
    }
    if (!traveller) return 0;
    const std::vector<Vec4>& waypoints = traveller->waypoints();
    // With none left, the next update brings the ball to rest.
    if (waypoints.empty()) return 0;

    // The waypoints still ahead are the centres of the last cells of the
    // path this board set the ball on; between two of them the count is the
    // same every time, so it is looked up. Waypoints set some other way are
    // rolled.
    const size_t ahead = waypoints.size();
    const size_t firstCell = m_movePath.size() > ahead ? m_movePath.size() - ahead : 0;
    auto sameSpot = [](const Vec4& a, const Vec4& b) { return a.x == b.x && a.y == b.y && a.z == b.z; };
    auto positionOnPath = [&](size_t i) { return index(m_movePath[i].row, m_movePath[i].col); };
    bool onPath = firstCell > 0;
    for (size_t i = 0; onPath && i < ahead; ++i) {
        const CellPos cell = m_movePath[firstCell + i];
        onPath = sameSpot(waypoints[i], cellCentre(cell.row, cell.col));
    }
    int updates = -1;
    if (onPath) {
        // A ball one update away from the cell before its next waypoint, as
        // the first update after a move leaves it, has the rest of that
        // stretch ahead.
        const CellPos before = m_movePath[firstCell - 1];
        const Vec4 rolled = CBall::rolledOnce(cellCentre(before.row, before.col), waypoints.front(), dtMs);
        if (sameSpot(traveller->position(), rolled)) {
            const int whole = rollUpdatesBetween(positionOnPath(firstCell - 1), positionOnPath(firstCell), dtMs);
            if (whole > 1) updates = whole - 1;
        }
    }
    if (updates < 0) updates = CBall::updatesToRoll(traveller->position(), waypoints.front(), dtMs);
    if (updates < 0) return 0;
    for (size_t i = 1; i < ahead && updates <= maxUpdates; ++i) {
        const int stretch = onPath ? rollUpdatesBetween(positionOnPath(firstCell + i - 1), positionOnPath(firstCell + i), dtMs)
                                   : CBall::updatesToRoll(waypoints[i - 1], waypoints[i], dtMs);
        if (stretch < 0) return 0;
        updates += stretch;
    }
    if (updates > maxUpdates) return 0;

    // What each of those updates does besides the roll (a ball shrinking
    // back is the only other one that has not settled).
    traveller->rollToEnd();
    runQuietStretch(dtMs, updates, traveller);
    return updates;
}

void CField::runQuietStretch(float dtMs, int updates, const CBall* alreadyRun) {
    for (const ActiveBall& active : m_active) {
        CBall* ball = active.ball;
        if (ball != alreadyRun && !ball->settled()) ball->runQuietUpdates(dtMs, updates, *m_host);
    }
    advanceClocks(dtMs, updates);
    for (int u = 0; u < updates && m_shaker.isShaking(); ++u) m_shaker.update();
    m_moveFinished = false;
}

void CField::advanceClocks(float dtMs, int updates) {
    const int ms = static_cast<int>(dtMs);
    if (ms >= 0 && m_idleTime + ms >= 0) {
        m_idleTime += updates * ms;
    } else {
        for (int u = 0; u < updates; ++u) m_idleTime = std::max(0, m_idleTime + ms);
    }
    if (m_state == Play && !m_levelOver) m_statTimeOnLevel += updates * ms;
    // The meter and the fade stop changing once they have settled.
    for (int u = 0; u < updates; ++u) {
        const float before = m_streakMeter;
        updateStreakMeter();
        if (m_streakMeter == before) break;
    }
    if (m_state == Play || m_state == Over) {
        for (int u = 0; u < updates; ++u) {
            const float before = m_newCellsAlpha;
            m_newCellsAlpha = std::clamp(m_newCellsAlpha + m_newCellsAlphaStep, 0.0f, 1.0f);
            if (m_newCellsAlpha == before) break;
        }
    }
}

float CField::countDownSweep(float dtMs) {
    float longestDelay = 0.0f;
    for (const auto& back : m_cellBacks) {
        if (!back) continue;
        back->update(dtMs);
        longestDelay = std::max(longestDelay, back->delay());
    }
    return longestDelay;
}

int CField::rollUpdatesBetween(int from, int to, float dtMs) {
    // Where the centres are depends only on the board's shape, so boards of
    // one shape share the counts: a measured level is played again and again.
    struct RollCounts {
        int rows = -1;
        int width = -1;
        float dtMs = 0.0f;
        std::vector<std::pair<int, int>> counts;  // per position and neighbour: {to, updates}, to -1 unknown
    };
    thread_local RollCounts kept;
    if (kept.rows != m_geometry.rows() || kept.width != m_geometry.width() || kept.dtMs != dtMs) {
        kept = {m_geometry.rows(), m_geometry.width(), dtMs, {}};
        kept.counts.assign(m_pathSteps.size(), {-1, 0});
    }
    auto roll = [&] {
        const CellPos a = m_geometry.cellOf(from);
        const CellPos b = m_geometry.cellOf(to);
        return CBall::updatesToRoll(cellCentre(a.row, a.col), cellCentre(b.row, b.col), dtMs);
    };
    for (size_t k = 0; k < kNeighbourCount; ++k) {
        const size_t slot = static_cast<size_t>(from) * kNeighbourCount + k;
        if (m_pathSteps[slot] != to) continue;
        std::pair<int, int>& count = kept.counts[slot];
        if (count.first != to) count = {to, roll()};
        return count.second;
    }
    return roll();  // not neighbours: worked out, not kept
}

// The steps after the balls' own update, in this order: each may end what the
// one before it started.
void CField::endSteps(float dtMs, bool watched) {
    introEndTest();
    overEndTest();
    spawningEndTest();
    removeDeadBalls();
    resolveLines();
    updateEffects(dtMs, watched);
    endOfLevelTest(watched);
    emptyBoardBonus();
}

void CField::runEndSteps(float dtMs) {
    struct Outcome {
        int state, score, effects, spawning, previews, removed, streak;
        bool over;
        bool operator==(const Outcome& o) const {
            return state == o.state && score == o.score && effects == o.effects && spawning == o.spawning &&
                   previews == o.previews && removed == o.removed && streak == o.streak && over == o.over;
        }
    };
    auto outcome = [this] {
        return Outcome{m_state,
                       m_score,
                       static_cast<int>(m_effects.size()),
                       static_cast<int>(m_spawning.size()),
                       static_cast<int>(m_newCells.size()),
                       m_ballsRemoved,
                       m_lineStreak,
                       m_levelOver};
    };
    const Outcome before = outcome();
    endSteps(dtMs, false);
    // A found line changes the score; a finished move without one places the
    // previews; everything else that can happen here shows in these numbers.
    // (The active list is told by each step that starts a ball animating or
    // removes one; nothing else the end steps do concerns it.)
    const bool quiet = outcome() == before && m_resolution.empty() && m_effects.empty();
    m_endStepsQuiet = quiet;
}

namespace {

bool isActive(const CBall& ball) { return ball.state() != CBall::Idle || ball.scale() > 1.0f; }

bool beforeInRowOrder(CellPos a, CellPos b) { return a.row < b.row || (a.row == b.row && a.col < b.col); }

}  // namespace

void CField::collectActiveBalls() {
    if (m_activePatchable) {
        // Only the listed cells and the noted ones can hold an active ball.
        // The list is in row order already: the few noted cells are sorted
        // and merged into it.
        std::sort(m_activated.begin(), m_activated.end(), beforeInRowOrder);
        m_activeMerged.clear();
        auto take = [this](CellPos cell) {
            CBall* ball = ballOnCell(cell);
            if (ball && isActive(*ball)) m_activeMerged.push_back({cell, ball});
        };
        size_t noted = 0;
        for (const ActiveBall& active : m_active) {
            while (noted < m_activated.size() && beforeInRowOrder(m_activated[noted], active.cell)) {
                const CellPos cell = m_activated[noted++];
                if (m_activeMerged.empty() || !(m_activeMerged.back().cell == cell)) take(cell);
            }
            while (noted < m_activated.size() && m_activated[noted] == active.cell) ++noted;
            take(active.cell);
        }
        for (; noted < m_activated.size(); ++noted) {
            const CellPos cell = m_activated[noted];
            if (noted > 0 && m_activated[noted - 1] == cell) continue;
            take(cell);
        }
        m_active.swap(m_activeMerged);
        m_activated.clear();
        m_activePatchable = false;
        m_activeValid = true;
        return;
    }
    m_active.clear();
    // Positions in index order are cells in row order, and only cells hold
    // balls.
    for (size_t i = 0; i < m_field.size(); ++i) {
        CBall* ball = m_field[i].get();
        if (ball && isActive(*ball)) m_active.push_back({m_geometry.cellOf(static_cast<int>(i)), ball});
    }
    m_activeValid = true;
}

// A ball off the list stays as it was until something outside the updates
// changes it, and every such change but this one drops the list. So the list
// filtered as a collection would filter it, without the ball's old cell and
// with the ball at its new one (in row order), is what a collection gives.
void CField::noteSetOff(CellPos from, CellPos to, CBall* ball) {
    m_active.erase(std::remove_if(m_active.begin(), m_active.end(),
                                  [from](const ActiveBall& active) {
                                      return active.cell == from || !isActive(*active.ball);
                                  }),
                   m_active.end());
    const auto at = std::find_if(m_active.begin(), m_active.end(),
                                 [to](const ActiveBall& active) { return beforeInRowOrder(to, active.cell); });
    m_active.insert(at, ActiveBall{to, ball});
    m_activeValid = true;
}

bool CField::atRest() const {
    if (m_state != Play || m_levelOver || !m_effects.empty()) return false;
    if (m_activeValid) {
        return std::all_of(m_active.begin(), m_active.end(),
                           [](const ActiveBall& active) { return active.ball->state() == CBall::Idle; });
    }
    return std::all_of(m_cells.begin(), m_cells.end(), [this](const CellPos& cell) {
        const CBall* ball = ballOnCell(cell);
        return !ball || ball->state() == CBall::Idle;
    });
}

void CField::updateStreakMeter() {
    const float target = static_cast<float>(m_lineStreak) * kStreakMeterPerLine;
    if (target > m_streakMeter) {
        m_streakMeter += kStreakMeterStep;
        if (m_streakMeter > target) m_streakMeter = target;
    } else if (target < m_streakMeter) {
        m_streakMeter -= kStreakMeterStep;
        if (m_streakMeter < target) m_streakMeter = target;
    }
}

bool CField::updateBalls(float dtMs, bool watched) {
    m_moveFinished = false;
    bool died = false;
    // Ball slots in index order are the cells in row order; only cells hold
    // balls.
    for (size_t i = 0; i < m_field.size(); ++i) {
        CBall* ball = m_field[i].get();
        // Most balls rest; their update would do nothing.
        if (!ball || ball->settled()) continue;
        const CellPos cell = m_geometry.cellOf(static_cast<int>(i));
        const bool wasMoving = ball->state() == CBall::Moving;
        if (wasMoving && watched) {
            // The shown path fades behind the rolling ball.
            const CellPos under = m_geometry.cellAt(ball->position().x, ball->position().y);
            if (cellExists(under.row, under.col)) {
                pathPointAt(under.row, under.col)->setAlphaStep(CPathPoint::kHiddenStepPerUpdate);
            }
        }
        const bool wasResting = ball->state() == CBall::Idle;
        ball->update(dtMs, *m_host);
        if (wasMoving && ball->state() != CBall::Moving) {
            m_movedBall = ball;
            m_moveFinished = true;
        }
        if (!wasResting && ball->state() == CBall::Idle) {
            m_cameToRest.push_back(cell);
            ++m_restingChanges;
        }
        if (ball->state() == CBall::Dead) died = true;
    }
    return died;
}

void CField::updateCells(float dtMs) {
    for (const CellPos& cell : m_cells) cellBackAt(cell.row, cell.col)->update(dtMs);
    for (const CellPos& cell : m_cells) pathPointAt(cell.row, cell.col)->update();
}

void CField::introEndTest() {
    if (m_state != Intro) return;
    for (const CellPos& cell : m_cells) {
        if (cellBackAt(cell.row, cell.col)->delay() > kDelayDoneMs) return;
    }
    m_state = Play;
}

void CField::overEndTest() {
    if (m_state != Over) return;
    m_panelAlpha = std::clamp(m_panelAlpha + m_panelAlphaStep, 0.0f, 1.0f);
    for (const CellPos& cell : m_cells) {
        if (cellBackAt(cell.row, cell.col)->delay() > kDelayDoneMs) return;
        const CBall* ball = ballAt(cell);
        if (ball && ball->state() != CBall::Dead) return;
    }
    m_state = Play;
}

void CField::updateEffects(float dtMs, bool watched) {
    for (size_t i = 0; i < m_effects.size();) {
        CBoardEffect& effect = *m_effects[i];
        if (watched ? effect.update(dtMs) : effect.updateUnwatched(dtMs)) {
            m_effects.erase(m_effects.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
}

namespace {

// The exact bits of what a course depends on: the board's middle row (the
// cell under a point), the centre and the radius.
struct RingKey {
    uint32_t middleRow, x, y, z, radius;
    bool operator<(const RingKey& o) const {
        return std::tie(middleRow, x, y, z, radius) < std::tie(o.middleRow, o.x, o.y, o.z, o.radius);
    }
};

uint32_t floatBits(float v) {
    uint32_t b = 0;
    std::memcpy(&b, &v, sizeof b);
    return b;
}

// A few thousand courses of a few kilobytes each; a process measuring many
// shapes starts over rather than grow without end.
constexpr size_t kMaxKeptCourses = 4096;

}  // namespace

std::shared_ptr<const CBlastRing::Course> CField::ringCourse(const Vec4& centre, float radius) {
    // Shared: a ring keeps its course even if the list starts over.
    thread_local std::map<RingKey, std::shared_ptr<const CBlastRing::Course>> courses;
    const RingKey key{static_cast<uint32_t>(m_geometry.middleRow()), floatBits(centre.x), floatBits(centre.y),
                      floatBits(centre.z), floatBits(radius)};
    auto found = courses.find(key);
    if (found == courses.end()) {
        if (courses.size() >= kMaxKeptCourses) courses.clear();
        found = courses
                    .emplace(key, std::make_shared<const CBlastRing::Course>(
                                      CBlastRing::courseOf(centre, radius, m_geometry)))
                    .first;
    }
    return found->second;
}

void CField::onClick(int x, int y) {
    if (CGameRecorder* recorder = activeRecorder()) recorder->click(*this, x, y);
    if (m_state == Over && !m_clearStarted) {
        m_clearStarted = true;
        startClearing();
    }
}

void CField::startClearing() {
    m_newCellsAlphaStep = -0.04f;
    m_panelAlphaStep = -0.04f;
    for (const CellPos& cell : m_cells) {
        cellBackAt(cell.row, cell.col)->fadeOut();
        if (CBall* ball = ballAt(cell)) ball->explode(false, *m_host);
    }
    // Balls and backgrounds vanish from left to right, like the board came.
    computeSweepDelays();
    // Every ball now animates: the list of animating balls starts over.
    forgetShortcuts();
}

// ---------------------------------------------------------------------------
// Set-up, saving and restoring

CBall* CField::putBall(int row, int col, int color) {
    if (!cellExists(row, col) || ballAt(row, col)) return nullptr;
    m_linesUnchanged = false;
    ++m_restingChanges;
    forgetShortcuts();
    return setSlot(index(row, col), makeBall(color, cellCentre(row, col)));
}

CBall* CField::setSlot(int position, std::unique_ptr<CBall> ball) {
    const int color = ball ? ball->color() : -1;
    int& kept = m_ballColors[static_cast<size_t>(position)];
    if (kept != color) {
        // Long enough for the changes of many moves between two reads.
        if (m_colourChanges.size() >= kMaxColourChanges) {
            m_colourChanges.clear();
            ++m_colourChangeRound;
        }
        m_colourChanges.push_back(position);
        kept = color;
    }
    if (const int bit = m_positionBit[static_cast<size_t>(position)]; bit >= 0) {
        const uint64_t mask = uint64_t{1} << (bit % 64);
        uint64_t& word = m_freeBits[static_cast<size_t>(bit) / 64];
        word = ball ? word & ~mask : word | mask;
    }
    m_field[static_cast<size_t>(position)] = std::move(ball);
    return m_field[static_cast<size_t>(position)].get();
}

void CField::setCellState(int row, int col, int state) {
    forgetShortcuts();
    ++m_restingChanges;
    m_cleanPrefix = 0;
    if (CCellBack* back = cellBackAt(row, col)) back->setState(state);
}

void CField::addPreview(const Vec4& position, int color) { m_newCells.push_back(makeBall(color, position)); }

FieldSnapshot CField::snapshot() const {
    FieldSnapshot saved;
    for (int row = 0; row < m_geometry.rows(); ++row) {
        for (int col = 0; col < m_geometry.rowLength(row); ++col) {
            const CBall* ball = ballAt(row, col);
            saved.ballColors.push_back(ball ? ball->color() : -1);
        }
    }
    for (const CellPos& cell : m_cells) saved.cellStates.push_back(cellBackAt(cell.row, cell.col)->state());
    for (const CBall* preview : previews()) {
        saved.previews.push_back({truncatedCoordinate(preview->position().x),
                                  truncatedCoordinate(preview->position().y), preview->color()});
    }
    saved.score = m_score;
    saved.statScoreOnLevel = m_statScoreOnLevel;
    saved.statBallsExploded = m_statBallsExploded;
    saved.statTimeOnLevel = m_statTimeOnLevel;
    saved.statTimeBonus = m_statTimeBonus;
    saved.statChains = m_statChains;
    saved.statChainBonus = m_statChainBonus;
    return saved;
}

bool CField::restore(const FieldSnapshot& saved) {
    if (saved.ballColors.empty() || saved.cellStates.empty()) return false;
    // A saved game replaces what the seed dealt; a replay cannot follow it.
    if (CGameRecorder* recorder = activeRecorder()) recorder->restored(*this);
    restoreBoard(saved, true);
    computeSweepDelays();
    return true;
}

void CField::setUndoEnabled(bool enabled) {
    m_undoEnabled = enabled;
    if (!enabled) m_undo.reset();
}

bool CField::canUndo() const { return m_undo.has_value() && m_state == Play && atRest(); }

bool CField::undoLastMove() {
    if (!canUndo()) return false;
    const int timeOnLevel = m_statTimeOnLevel;
    restoreBoard(m_undo->board, false);
    m_statTimeOnLevel = timeOnLevel;
    m_lineStreak = m_undo->lineStreak;
    m_undo.reset();
    if (CGameRecorder* recorder = activeRecorder()) recorder->undo(*this);
    return true;
}

bool CField::restoreBoard(const FieldSnapshot& saved, bool fadeIn) {
    if (saved.ballColors.empty() || saved.cellStates.empty()) return false;
    m_linesUnchanged = false;
    ++m_restingChanges;
    m_cleanPrefix = 0;
    forgetShortcuts();
    m_score = saved.score;
    m_spawning.clear();
    m_movedBall = nullptr;
    size_t position = 0;
    size_t cellIndex = 0;
    for (int row = 0; row < m_geometry.rows(); ++row) {
        for (int col = 0; col < m_geometry.rowLength(row); ++col, ++position) {
            setSlot(index(row, col), nullptr);
            if (!cellExists(row, col)) continue;
            // A colour outside the sixteen the ball art has would be drawn from
            // nothing; like a missing one, it leaves the cell empty.
            const int color = position < saved.ballColors.size() ? saved.ballColors[position] : -1;
            if (color >= 0 && color <= CBall::kBlast) {
                auto ball = makeBall(color, cellCentre(row, col));
                if (fadeIn) ball->appear();
                setSlot(index(row, col), std::move(ball));
            }
            const int state = cellIndex < saved.cellStates.size() ? saved.cellStates[cellIndex] : CCellBack::Clean;
            ++cellIndex;
            cellBackAt(row, col)->setState(isSavedCellState(state) ? state : CCellBack::Clean);
        }
    }
    m_newCells.clear();
    if (saved.previews.empty()) {
        chooseNewBalls();
    } else {
        for (const FieldSnapshot::Preview& preview : saved.previews) {
            if (preview.color < 0 || preview.color > CBall::kBlast) continue;
            addPreview(Vec4{static_cast<float>(preview.x), static_cast<float>(preview.y), 0.0f, 0.0f}, preview.color);
        }
    }
    m_statScoreOnLevel = saved.statScoreOnLevel;
    m_statBallsExploded = saved.statBallsExploded;
    m_statTimeOnLevel = saved.statTimeOnLevel;
    m_statChains = saved.statChains;
    m_statTimeBonus = 0;
    m_statChainBonus = 0;
    return true;
}
