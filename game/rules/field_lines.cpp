// Lines and what follows from them: detection on the three axes, explosions and
// points, the special balls a long line leaves, the line streak, choosing and
// placing the next balls, removing dead balls, and the end of a level.
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "game/rules/board_sounds.h"
#include "game/rules/field.h"
#include "game/rules/field_host.h"
#include "app/core/random.h"

namespace {

constexpr int kMinLine = 3;
constexpr int kChainLength = 4;
constexpr int kMaxNewBallTries = 49;
constexpr int kTimeBonusFactor = 20000;
constexpr float kTextSize = 24.0f;
constexpr float kLargeTextSize = 42.0f;
constexpr int kCleanCellParticles = 15;

bool matchesColor(int entry, int color) { return CBall::isSpecial(entry) || entry == color; }

}  // namespace

// ---------------------------------------------------------------------------
// Line test on the scratch colour grid (first balls, new balls)

bool CField::wouldCompleteLine(int row, int col, int color) {
    if (color == CBall::kColorStrike || color == CBall::kBlast || !m_geometry.inRange(row, col)) return false;
    int& own = m_colors[static_cast<size_t>(index(row, col))];
    const int saved = own;
    own = color;
    bool complete = false;
    // From a cell the walk follows the step table; from a hole (only asked
    // from outside) it steps through the geometry.
    const bool onCell = cellExists(row, col);
    for (const Axis& axis : kLineAxes) {
        int count = 1;
        for (AxisStep direction : {axis.first, axis.opposite}) {
            if (onCell) {
                for (int at = axisStep(index(row, col), direction); at >= 0; at = axisStep(at, direction)) {
                    const int entry = m_colors[static_cast<size_t>(at)];
                    if (entry < 0 || !matchesColor(entry, color)) break;
                    ++count;
                }
                continue;
            }
            CellPos at = m_geometry.step({row, col}, direction);
            while (cellExists(at.row, at.col)) {
                const int entry = m_colors[static_cast<size_t>(index(at.row, at.col))];
                if (entry < 0 || !matchesColor(entry, color)) break;
                ++count;
                at = m_geometry.step(at, direction);
            }
        }
        if (count >= kMinLine) {
            complete = true;
            break;
        }
    }
    own = saved;
    return complete;
}

// ---------------------------------------------------------------------------
// Line detection on the balls

void CField::detectLine(CellPos origin, const Axis& axis) {
    const int color = ballAt(origin)->color();
    // Colour-strike and blast balls join lines but never start one.
    if (color == CBall::kColorStrike || color == CBall::kBlast) return;
    std::vector<CellPos>& line = m_line;
    line.clear();
    // A regular ball already marked on this axis stops the walk, so a line is
    // found once; special balls may belong to several lines.
    // Positions stand for cells; -1 is off the board or a hole.
    auto collect = [&](int at, AxisStep direction) {
        for (; at >= 0; at = axisStep(at, direction)) {
            const CBall* ball = m_field[static_cast<size_t>(at)].get();
            if (!ball || ball->state() != CBall::Idle || !matchesColor(ball->color(), color)) break;
            if (ball->marked() && !CBall::isSpecial(ball->color())) break;
            line.push_back(cellOfPosition(at));
        }
    };
    const int start = index(origin.row, origin.col);
    collect(start, axis.first);
    collect(axisStep(start, axis.opposite), axis.opposite);
    if (static_cast<int>(line.size()) >= kMinLine) lineFound(line, color);
}

void CField::lineFound(const std::vector<CellPos>& line, int color) {
    for (const CellPos& cell : line) ballAt(cell)->setMarked(true);
    for (const CellPos& cell : line) {
        const CBall* ball = ballAt(cell);
        if (ball->color() == CBall::kBlast) {
            m_effects.push_back(std::make_unique<CBlastRing>(ball->position(), *this, CBlastRing::kBlastBallRadiusPx));
            m_shaker.add(CShaker::kLineShakeOffsets);
        } else if (ball->color() == CBall::kColorStrike) {
            m_effects.push_back(std::make_unique<CColorStrike>(color, ball->position(), *this));
            m_shaker.add(CShaker::kLineShakeOffsets);
        }
    }
    const int length = static_cast<int>(line.size());
    if (length == kMinLine) return;
    // The special ball takes the cell of the ball the player moved in, if any.
    int chosen = -1;
    for (int i = 0; i < length; ++i) {
        if (ballAt(line[static_cast<size_t>(i)])->moved()) chosen = i;
    }
    if (chosen < 0) chosen = Random::below(length);
    ballAt(line[static_cast<size_t>(chosen)])->setSpawnKind(length == kChainLength ? CBall::kColorStrike : CBall::kBlast);
}

void CField::scanAxis(const Axis& axis, const std::vector<CellPos>& origins) {
    for (const CellPos& cell : origins) {
        if (ballAt(cell)) detectLine(cell, axis);
    }
    for (const CellPos& cell : origins) {
        CBall* ball = ballAt(cell);
        if (ball && ball->marked()) {
            m_resolution.push_back(cell);
            ball->setMarked(false);
        }
    }
}

bool CField::inStrikeRun(CellPos cell) const {
    auto strikeOrBlast = [this](CellPos at) {
        if (!matchesResting(at)) return false;
        const int color = ballAt(at)->color();
        return color == CBall::kColorStrike || color == CBall::kBlast;
    };
    if (!strikeOrBlast(cell)) return false;
    for (const Axis& axis : kLineAxes) {
        int count = 1;
        for (AxisStep direction : {axis.first, axis.opposite}) {
            for (CellPos at = m_geometry.step(cell, direction); strikeOrBlast(at); at = m_geometry.step(at, direction)) {
                ++count;
            }
        }
        if (count >= kMinLine) return true;
    }
    return false;
}

void CField::resolveLines() {
    m_resolution.clear();
    for (const CellPos& rested : m_cameToRest) {
        if (inStrikeRun(rested)) m_strikeRun = true;
    }
    if (!m_linesUnchanged || (m_strikeRun && (m_linesFound || !m_cameToRest.empty()))) {
        for (const Axis& axis : kLineAxes) scanAxis(axis, m_cells);
        m_strikeRun = std::any_of(m_cells.begin(), m_cells.end(), [this](const CellPos& cell) { return inStrikeRun(cell); });
    } else if (!m_cameToRest.empty()) {
        // Every line through a ball that came to rest lies in the unbroken
        // stretch of resting balls through it on that axis. Each cell there
        // may start the line, and so may the ball just before the stretch on
        // the axis's first side: from a ball that is not resting the walk
        // carries on from its neighbour. Walking those cells in row order
        // finds, marks and lists exactly what a scan of the whole board would,
        // in its order.
        //
        // Only a stretch of balls that can share a colour with the one come to
        // rest can hold such a line: per side, the walk stops at the first
        // ball that no colour shared so far matches. Scanning more origins
        // than needed changes nothing, as long as every one that can find a
        // line is scanned, in row order.
        // The colours a ball joins a line of: its own, or any (jokers' lines
        // included) for a special ball. A colour without a bit of its own is
        // given every bit, which only walks further than needed.
        auto lineColors = [](int color) {
            const uint32_t bit = CBall::colorBit(color);
            return CBall::isSpecial(color) || bit == 0 ? ~0u : bit;
        };
        for (const Axis& axis : kLineAxes) {
            m_stretch.clear();
            for (const CellPos& rested : m_cameToRest) {
                if (!matchesResting(rested)) continue;
                m_stretch.push_back(rested);
                const uint32_t own = lineColors(ballAt(rested)->color());
                for (AxisStep direction : {axis.first, axis.opposite}) {
                    uint32_t shared = own;
                    int at = axisStep(index(rested.row, rested.col), direction);
                    for (; at >= 0; at = axisStep(at, direction)) {
                        const CBall* ball = m_field[static_cast<size_t>(at)].get();
                        if (!ball || ball->state() != CBall::Idle) break;
                        shared &= lineColors(ball->color());
                        if (shared == 0) break;
                        m_stretch.push_back(cellOfPosition(at));
                    }
                    if (direction == axis.first && at >= 0 && m_field[static_cast<size_t>(at)]) {
                        m_stretch.push_back(cellOfPosition(at));
                    }
                }
            }
            if (m_stretch.size() < static_cast<size_t>(kMinLine)) continue;
            std::sort(m_stretch.begin(), m_stretch.end(), [this](const CellPos& a, const CellPos& b) {
                return index(a.row, a.col) < index(b.row, b.col);
            });
            m_stretch.erase(std::unique(m_stretch.begin(), m_stretch.end()), m_stretch.end());
            scanAxis(axis, m_stretch);
        }
    }
    m_cameToRest.clear();
    // A scan finds every line its balls make, and those balls explode, so the
    // next line needs a ball that comes to rest later. The exception is a run
    // of colour-strike and blast balls alone: no such ball starts a line, so
    // the run stands until a ball beside it, not resting, starts the walk
    // that finds it. While one stands, the whole board is scanned whenever
    // something may have changed: after a ball came to rest or lines were found.
    m_linesUnchanged = true;
    m_linesFound = !m_resolution.empty();
    const int removed = static_cast<int>(m_resolution.size());
    if (removed >= kChainLength) ++m_statChains;
    if (removed >= 1) m_host->playSound(kSoundBreak);
    for (int k = 0; k < removed; ++k) {
        const CellPos cell = m_resolution[static_cast<size_t>(k)];
        // A ball in lines on two axes is listed, exploded and paid twice.
        ballAt(cell)->explode(true, *m_host);
        noteActivated(cell);
        awardPoints(10 + 2 * k, cellCentre(cell.row, cell.col), false);
    }
    if (!m_moveFinished) return;
    if (removed >= 1) {
        if (++m_lineStreak == kStreakLength) {
            m_lineStreak = 0;
            if (m_movedBall) {
                m_effects.push_back(
                    std::make_unique<CBlastRing>(m_movedBall->position(), *this, CBlastRing::kStreakRadiusPx));
            }
            m_shaker.add(CShaker::kStreakShakeOffsets);
        }
    } else {
        m_lineStreak = 0;
        placeNewBalls();
    }
}

// ---------------------------------------------------------------------------
// Points

void CField::awardPoints(int points, const Vec4& position, bool large) {
    m_score += points;
    m_statScoreOnLevel += points;
    ++m_statBallsExploded;
    if (m_host->isNull()) {
        Random::skip(1);  // the text's speed
        return;
    }
    char text[16];
    std::snprintf(text, sizeof text, "%d", points);
    const Vec4 velocity{0.0f, -(0.25f + 0.0025f * static_cast<float>(Random::below(100))), 0.0f, 0.0f};
    m_host->spawnText(text, position, large ? kLargeTextSize : kTextSize, velocity, Color{});
}

void CField::explodeBall(CBall& ball, CellPos cell) {
    noteActivated(cell);
    ball.explode(true, *m_host);
}

void CField::cleanCellDirectly(int row, int col) {
    CCellBack* back = cellBackAt(row, col);
    if (!back || back->state() == CCellBack::Clean) return;
    const Vec4 centre = cellCentre(row, col);
    awardPoints(kCleanCellPoints, centre, false);
    for (int i = 0; i < kCleanCellParticles; ++i) {
        // The size is drawn before the velocity.
        if (m_host->isNull()) {
            Random::skip(1);
            CBall::skipBurstVelocity();
        } else {
            const float size = 18.0f + static_cast<float>(Random::below(16));
            m_host->spawnParticle(size, centre, CBall::burstVelocity());
        }
    }
    back->setState(CCellBack::Clean);
}

// ---------------------------------------------------------------------------
// New balls

void CField::chooseNewBalls() {
    std::vector<CellPos>& freeCells = m_freeCells;
    freeCells.clear();
    // The scratch grid starts as the board's colours, kept beside the balls
    // (-1 for free cells and holes alike).
    std::copy(m_ballColors.begin(), m_ballColors.end(), m_colors.begin());
    for (const CellPos& cell : m_cells) {
        if (m_colors[static_cast<size_t>(index(cell.row, cell.col))] == -1) freeCells.push_back(cell);
    }
    const int n = countFromPercent(static_cast<double>(cellCount()) * kPercentFactor * m_newBallsPercent,
                                   static_cast<int>(freeCells.size()));
    for (int i = 0; i < n; ++i) {
        size_t pick = 0;
        int color = 0;
        for (int tries = 0;; ++tries) {
            pick = static_cast<size_t>(Random::below(static_cast<int>(freeCells.size())));
            color = Random::below(m_colorCount);
            if (Random::below(100) < m_jokerPercent) color = CBall::kJoker;
            const CellPos cell = freeCells[pick];
            if (tries == kMaxNewBallTries || !wouldCompleteLine(cell.row, cell.col, color)) break;
        }
        const CellPos cell = freeCells[pick];
        m_newCells.push_back(makeBall(color, cellCentre(cell.row, cell.col)));
        freeCells.erase(freeCells.begin() + static_cast<std::ptrdiff_t>(pick));
        m_colors[static_cast<size_t>(index(cell.row, cell.col))] = color;
    }
    m_newCellsAlpha = 0.0f;
}

void CField::placeNewBalls() {
    m_endStepsQuiet = false;
    std::vector<std::unique_ptr<CBall>> displaced;
    for (auto& preview : m_newCells) {
        const CellPos cell = m_geometry.cellAt(preview->position().x, preview->position().y);
        if (cellExists(cell.row, cell.col) && !ballAt(cell)) {
            preview->appear();
            preview->setTimer(0.0f);
            m_spawning.push_back(preview.get());
            setSlot(index(cell.row, cell.col), std::move(preview));
            noteActivated(cell);
        } else {
            displaced.push_back(std::move(preview));
        }
    }
    m_newCells.clear();
    if (!displaced.empty()) {
        std::vector<CellPos> freeCells;
        for (const CellPos& cell : m_cells) {
            if (!ballAt(cell)) freeCells.push_back(cell);
        }
        // No line test here: a displaced ball may land in a line.
        for (auto& ball : displaced) {
            if (freeCells.empty()) break;
            const size_t pick = static_cast<size_t>(Random::below(static_cast<int>(freeCells.size())));
            const CellPos cell = freeCells[pick];
            ball->setPosition(cellCentre(cell.row, cell.col));
            ball->appear();
            ball->setTimer(0.0f);
            m_spawning.push_back(ball.get());
            setSlot(index(cell.row, cell.col), std::move(ball));
            noteActivated(cell);
            freeCells.erase(freeCells.begin() + static_cast<std::ptrdiff_t>(pick));
        }
        // Previews that found no free cell are dropped with the list.
    }
    m_state = Spawning;
}

// ---------------------------------------------------------------------------
// Update steps

void CField::spawningEndTest() {
    if (m_state != Spawning) return;
    m_spawning.erase(std::remove_if(m_spawning.begin(), m_spawning.end(),
                                    [this](const CBall* preview) {
                                        const CellPos cell =
                                            m_geometry.cellAt(preview->position().x, preview->position().y);
                                        const CBall* onCell = ballAt(cell);
                                        return onCell && onCell->state() == CBall::Idle;
                                    }),
                     m_spawning.end());
    if (m_spawning.empty()) {
        m_state = Play;
        chooseNewBalls();
    }
}

void CField::removeDeadBalls() {
    if (m_state == Over) {
        m_deadBallsKept = true;
        return;
    }
    if (!m_deadBallsPossible && !m_deadBallsKept) return;
    // Measuring mode: the balls that died were updated from the active list,
    // which is in row order, and no other ball is dead.
    const bool fromList = m_deadOnList && !m_deadBallsKept && m_activeValid;
    m_deadBallsKept = false;
    if (fromList) {
        // Removing notes the cell, which leaves the list itself as it is.
        for (const ActiveBall& active : m_active) {
            if (active.ball->state() == CBall::Dead) removeDeadBall(active.cell);
        }
        return;
    }
    for (const CellPos& cell : m_cells) {
        const auto& slot = m_field[static_cast<size_t>(index(cell.row, cell.col))];
        if (slot && slot->state() == CBall::Dead) removeDeadBall(cell);
    }
}

void CField::removeDeadBall(CellPos cell) {
    const int position = index(cell.row, cell.col);
    const CBall* dead = m_field[static_cast<size_t>(position)].get();
    const int spawnKind = dead->spawnKind();
    forgetSpawning(dead);
    setSlot(position, nullptr);
    noteActivated(cell);
    ++m_ballsRemoved;
    cellBackAt(cell.row, cell.col)->cleanOneStep();
    if (spawnKind == CBall::kColorStrike || spawnKind == CBall::kBlast) {
        CBall* special = setSlot(position, makeBall(spawnKind, cellCentre(cell.row, cell.col)));
        special->appear();
        special->setTimer(0.0f);
    }
}

void CField::endOfLevelTest(bool watched) {
    if (!m_effects.empty() || m_state != Play || m_levelOver) return;
    size_t clean = watched ? 0 : m_cleanPrefix;
    while (clean < m_cells.size() && !cellBackAt(m_cells[clean].row, m_cells[clean].col)->needsCleaning()) ++clean;
    if (!watched) m_cleanPrefix = clean;
    m_levelCompleted = clean == m_cells.size();
    if (m_levelCompleted) {
        m_levelOver = true;
        m_state = Over;
        // No time counted (a level with nothing to clean ends in its first
        // update of play): no time bonus rather than a division by zero.
        if (m_statTimeOnLevel > 0) {
            const double bonus = static_cast<double>(static_cast<float>(m_score) / static_cast<float>(m_statTimeOnLevel) *
                                                     static_cast<float>(kTimeBonusFactor));
            m_statTimeBonus = bonus >= static_cast<double>(INT_MAX) ? INT_MAX : static_cast<int>(bonus);
        } else {
            m_statTimeBonus = 0;
        }
        m_statChainBonus = m_statChains * kChainBonusPerChain;
        return;
    }
    const bool full = std::all_of(m_cells.begin(), m_cells.end(), [this](const CellPos& cell) {
        const CBall* ball = ballOnCell(cell);
        return ball && ball->state() == CBall::Idle;
    });
    if (full) {
        m_levelOver = true;
        m_state = Over;
    }
}

void CField::emptyBoardBonus() {
    if (m_state != Play || m_levelOver) return;
    for (const CellPos& cell : m_cells) {
        if (ballOnCell(cell) && cellBackAt(cell.row, cell.col)->state() != CCellBack::Locked) return;
    }
    placeNewBalls();
    awardPoints(kEmptyBoardBonus, Vec4{400.0f, 300.0f, 0.0f, 0.0f}, true);
}
