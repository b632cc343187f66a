// Picking up a ball, the path search with its preference for the path last
// shown, the path preview and starting a move.
#include <algorithm>
#include <cstdint>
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

namespace {

// dst |= src with every bit moved `by` places up (towards higher bits).
void orShiftedUp(const uint64_t* src, size_t words, size_t by, uint64_t* dst) {
    const size_t whole = by / 64, part = by % 64;
    for (size_t i = words; i-- > whole;) {
        uint64_t moved = src[i - whole] << part;
        if (part != 0 && i > whole) moved |= src[i - whole - 1] >> (64 - part);
        dst[i] |= moved;
    }
}

// dst |= src with every bit moved `by` places down.
void orShiftedDown(const uint64_t* src, size_t words, size_t by, uint64_t* dst) {
    const size_t whole = by / 64, part = by % 64;
    for (size_t i = 0; i + whole < words; ++i) {
        uint64_t moved = src[i + whole] >> part;
        if (part != 0 && i + whole + 1 < words) moved |= src[i + whole + 1] << (64 - part);
        dst[i] |= moved;
    }
}

}  // namespace

bool CField::findPath(int fromRow, int fromCol, int toRow, int toCol, std::vector<CellPos>& out) const {
    // Breadth-first from the target back to the start, a whole distance at a
    // time: the cells one step further are the current ones shifted towards
    // each of the six neighbours, less balls and cells already reached. The
    // search stops at the distance where the start (which holds the picked
    // ball, and does not block itself) is among them; every distance below
    // it is then complete, and the walk back reads only those.
    if (!m_geometry.inRange(fromRow, fromCol)) return false;
    if (!cellExists(toRow, toCol)) return false;
    const int from = index(fromRow, fromCol);
    const int target = index(toRow, toCol);
    const size_t words = m_bitWords;
    size_t steps = 0;  // from the start to the target
    if (target != from) {
        if (m_ballColors[static_cast<size_t>(target)] != -1) return false;
        const int fromBit = m_positionBit[static_cast<size_t>(from)];
        if (fromBit < 0) return false;
        const size_t fromWord = static_cast<size_t>(fromBit) / 64;
        const uint64_t fromMask = uint64_t{1} << (fromBit % 64);
        const int targetBit = m_positionBit[static_cast<size_t>(target)];
        // Layer 0 is the target; each layer after it the cells one step
        // further, as far as the start.
        m_pathLayers.assign(2 * words, 0);
        m_pathLayers[static_cast<size_t>(targetBit) / 64] |= uint64_t{1} << (targetBit % 64);
        m_pathReached.assign(m_pathLayers.begin(), m_pathLayers.begin() + static_cast<std::ptrdiff_t>(words));
        m_pathScratch.resize(2 * words);
        uint64_t* reached = m_pathReached.data();
        const size_t stride = m_bitStride;
        for (size_t layer = 0;; ++layer) {
            m_pathLayers.resize((layer + 2) * words);
            const uint64_t* current = m_pathLayers.data() + layer * words;
            uint64_t* next = m_pathLayers.data() + (layer + 1) * words;
            // One step east is one bit up and west one down; with a cell and
            // its east neighbour together, the two neighbours in the row below
            // are stride - 1 bits up and the two above stride bits down.
            uint64_t* east = m_pathScratch.data();
            uint64_t* withEast = east + words;
            std::fill(east, east + words, 0);
            orShiftedUp(current, words, 1, east);
            for (size_t w = 0; w < words; ++w) {
                withEast[w] = current[w] | east[w];
                next[w] = east[w];
            }
            orShiftedDown(current, words, 1, next);
            orShiftedUp(withEast, words, stride - 1, next);
            orShiftedDown(withEast, words, stride, next);
            if (next[fromWord] & fromMask) {
                steps = layer + 1;
                break;
            }
            uint64_t any = 0;
            for (size_t w = 0; w < words; ++w) {
                next[w] &= m_freeBits[w] & ~reached[w];
                reached[w] |= next[w];
                any |= next[w];
            }
            if (any == 0) return false;
        }
    }

    // Walk back down the distances from the start. Among equally short steps
    // the path last shown wins while it stays a valid next step; otherwise the
    // first neighbour in the fixed order. shown indexes the part of that path
    // still ahead.
    const int* stepsAround = m_pathSteps.data();
    const auto cellOf = [this](int position) { return m_geometry.cellOf(position); };
    size_t shown = 1;
    out.clear();
    out.push_back({fromRow, fromCol});
    int current = from;
    for (size_t layer = steps; layer-- > 0;) {
        int chosen = -1;
        bool followShown = false;
        const int* next = stepsAround + static_cast<size_t>(current) * kNeighbourCount;
        for (size_t k = 0; k < kNeighbourCount; ++k) {
            if (next[k] < 0 || !inPathLayer(layer, next[k])) continue;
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
