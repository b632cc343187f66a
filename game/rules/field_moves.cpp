// Picking up a ball, the path search with its preference for the path last
// shown, the path preview and starting a move.
#include <limits>
#include <string>

#include "game/rules/field.h"
#include "game/rules/field_host.h"
#include "app/core/random.h"
#include "game/rules/game_record.h"

namespace {

constexpr float kTextSize = 24.0f;

Vec4 risingTextVelocity() {
    return Vec4{0.0f, -(0.25f + 0.0025f * static_cast<float>(Random::below(100))), 0.0f, 0.0f};
}

}  // namespace

int CField::pickUp(int row, int col) {
    if (CGameRecorder* recorder = activeRecorder()) recorder->pickUp(*this, row, col);
    if (!m_effects.empty() || m_state != Play) return -1;
    CBall* ball = ballAt(row, col);
    const CCellBack* back = cellBackAt(row, col);
    if (ball && back && ball->state() == CBall::Idle && back->state() != CCellBack::Locked) {
        if (anyBallMoving()) return -1;
        deselectAll();
        ball->setSelected(true);
        m_selectedCell = {row, col};
        return ball->color();
    }
    if (back && back->state() == CCellBack::Locked) {
        m_host->spawnText("CELL LOCKED", cellCentre(row, col), kTextSize, risingTextVelocity(), Color{});
    }
    return -1;
}

bool CField::isSelected(int row, int col) const {
    const CBall* ball = cellExists(row, col) ? ballAt(row, col) : nullptr;
    return ball && ball->selected();
}

void CField::clearSelection() {
    if (CGameRecorder* recorder = activeRecorder()) recorder->clearSelection(*this);
    deselectAll();
}

// The player's clearSelection() is recorded; picking another ball clears the
// old one as part of the pick.
void CField::deselectAll() {
    if (CBall* ball = selectedBall()) ball->setSelected(false);
    m_selectedCell = {-1, -1};
}

bool CField::findPath(int fromRow, int fromCol, int toRow, int toCol, std::vector<CellPos>& out) const {
    // Breadth-first from the target back to the start. A cell is marked as a
    // ball when the search first reaches it, so only the cells the search
    // touches are read. Positions stand for cells, and each cell's neighbours
    // come from m_pathSteps in the order neighbours() gives.
    const size_t positions = static_cast<size_t>(m_geometry.positionCount());
    const int span = static_cast<int>(positions) + 2;  // more than any distance
    if (m_pathDistance.size() != positions || m_pathBase > std::numeric_limits<int>::max() - 2 * span) {
        m_pathDistance.assign(positions, 0);
        m_pathBase = 0;
    }
    if (m_pathQueue.size() != positions) m_pathQueue.assign(positions, 0);
    m_pathBase += span;
    const int base = m_pathBase;
    if (!m_geometry.inRange(fromRow, fromCol)) return false;
    if (!cellExists(toRow, toCol)) return false;
    const int from = index(fromRow, fromCol);

    // A queue: steps are taken from the front (head) and added at the back.
    // A position is settled when first reached: breadth-first, that is its
    // distance, and a ball there is marked and goes no further (the picked
    // ball does not block itself). The walk below reads only distances
    // below the start's; every position that near was reached before the
    // start was (the search reaches one distance after the other), so the
    // search stops there.
    int* distance = m_pathDistance.data();
    int* queue = m_pathQueue.data();
    const int* balls = m_ballColors.data();
    const int* steps = m_pathSteps.data();
    size_t tail = 0;
    const int target = index(toRow, toCol);
    if (target == from) {
        distance[target] = base + 1;
    } else if (balls[target] != -1) {
        return false;
    } else {
        distance[target] = base + 1;
        queue[tail++] = target;
        bool reached = false;
        for (size_t head = 0; !reached && head < tail; ++head) {
            const int at = queue[head];
            const int next = distance[at] + 1;
            const int* around = steps + static_cast<size_t>(at) * kNeighbourCount;
            for (size_t k = 0; k < kNeighbourCount; ++k) {
                const int n = around[k];
                if (n < 0 || distance[n] >= base) continue;
                if (n == from) {
                    distance[n] = next;
                    reached = true;
                    break;
                }
                if (balls[n] != -1) {
                    distance[n] = base;
                    continue;
                }
                distance[n] = next;
                queue[tail++] = n;
            }
        }
        if (!reached) return false;
    }

    // Walk back down the distances from the start. Among equally short steps
    // the path last shown wins while it stays a valid next step; otherwise the
    // first neighbour in the fixed order. shown indexes the part of that path
    // still ahead.
    const auto cellOf = [this](int position) { return m_geometry.cellOf(position); };
    size_t shown = 1;
    out.clear();
    out.push_back({fromRow, fromCol});
    int current = from;
    for (int d = distance[from] - base; d > 1; --d) {
        int chosen = -1;
        bool followShown = false;
        const int* next = steps + static_cast<size_t>(current) * kNeighbourCount;
        for (size_t k = 0; k < kNeighbourCount; ++k) {
            if (next[k] < 0 || distance[next[k]] != base + d - 1) continue;
            if (chosen < 0) chosen = next[k];
            if (shown < m_lastPath.size() && m_lastPath[shown] == cellOf(next[k])) followShown = true;
        }
        if (followShown) {
            chosen = index(m_lastPath[shown].row, m_lastPath[shown].col);
            ++shown;
        }
        out.push_back(cellOf(chosen));
        current = chosen;
    }
    return true;
}

void CField::refreshPathPreview() {
    int x = 0;
    int y = 0;
    m_host->pointerPosition(x, y);
    refreshPathPreviewAt(x, y);
}

void CField::refreshPathPreviewAt(int x, int y) {
    if (CGameRecorder* recorder = activeRecorder()) recorder->preview(*this, x, y);
    for (const CellPos& cell : m_cells) {
        pathPointAt(cell.row, cell.col)->setAlphaStep(CPathPoint::kHiddenStepPerUpdate);
    }
    const int row = rowOf(y);
    const int col = columnOf(x, y);
    CellPos from;
    if (!cellExists(row, col) || !selectedBall(&from)) {
        m_lastPath.clear();
        return;
    }
    m_idleTime = 0;
    forgetShortcuts();
    std::vector<CellPos> path;
    if (findPath(from.row, from.col, row, col, path)) {
        for (const CellPos& cell : path) {
            pathPointAt(cell.row, cell.col)->setAlphaStep(CPathPoint::kShownStepPerUpdate);
        }
    } else {
        path.clear();
    }
    m_lastPath = std::move(path);
}

bool CField::moveSelectedTo(int row, int col) {
    if (CGameRecorder* recorder = activeRecorder()) recorder->move(*this, row, col);
    m_idleTime = 0;
    if (!cellExists(row, col) || ballAt(row, col)) return false;
    CellPos from;
    CBall* ball = selectedBall(&from);
    if (!ball) return false;
    if (cellExists(m_movedCell.row, m_movedCell.col)) {
        if (CBall* other = ballAt(m_movedCell)) other->setMoved(false);
    }
    m_movedCell = {-1, -1};
    const bool listValid = m_activeValid;
    forgetShortcuts();
    std::vector<CellPos>& path = m_movePath;
    if (findPath(from.row, from.col, row, col, path)) {
        if (m_undoEnabled) m_undo = UndoPoint{snapshot(), m_lineStreak};
        ball->reserveWaypoints(ball->waypoints().size() + path.size() - 1);
        for (size_t i = 1; i < path.size(); ++i) {
            Vec4 waypoint = cellCentre(path[i].row, path[i].col);
            waypoint.w = 0.0f;
            ball->addWaypoint(waypoint);
        }
        ball->setSelected(false);
        m_selectedCell = {-1, -1};
        ball->startMoving();
        m_movedCell = {row, col};
        // The ball belongs to its target cell from the moment it sets off.
        const int fromPosition = index(from.row, from.col);
        setSlot(index(row, col), std::move(m_field[static_cast<size_t>(fromPosition)]));
        setSlot(fromPosition, nullptr);
        if (listValid) noteSetOff(from, {row, col}, ball);
    }
    return true;
}
