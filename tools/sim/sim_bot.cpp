#include "sim_bot.h"

#include <algorithm>

namespace {

constexpr int kLineBase = 100000;
constexpr int kPerLineBall = 1000;
constexpr int kPerCleanedCell = 400;
constexpr int kMinLine = 3;

bool matches(int entry, int color) { return entry >= 0 && (CBall::isSpecial(entry) || entry == color); }

}  // namespace

void SimBot::readBoard(const CField& field) {
    const FieldGeometry& g = field.geometry();
    m_colors.assign(static_cast<size_t>(g.positionCount()), -1);
    m_unclean.assign(static_cast<size_t>(g.positionCount()), 0);
    for (const CellPos& cell : field.cells()) {
        const size_t i = static_cast<size_t>(g.indexOf(cell.row, cell.col));
        if (const CBall* ball = field.ballAt(cell)) m_colors[i] = ball->color();
        m_unclean[i] = field.cellBackAt(cell.row, cell.col)->needsCleaning() ? 1 : 0;
    }
}

void SimBot::labelFreeAreas(const CField& field) {
    const FieldGeometry& g = field.geometry();
    m_area.assign(static_cast<size_t>(g.positionCount()), -1);
    int label = 0;
    std::vector<CellPos> stack;
    for (const CellPos& start : field.cells()) {
        const size_t s = static_cast<size_t>(g.indexOf(start.row, start.col));
        if (m_colors[s] >= 0 || m_area[s] >= 0) continue;
        m_area[s] = label;
        stack.push_back(start);
        while (!stack.empty()) {
            const CellPos cell = stack.back();
            stack.pop_back();
            for (const CellPos& next : g.neighbours(cell.row, cell.col)) {
                if (!field.cellExists(next.row, next.col)) continue;
                const size_t n = static_cast<size_t>(g.indexOf(next.row, next.col));
                if (m_colors[n] >= 0 || m_area[n] >= 0) continue;
                m_area[n] = label;
                stack.push_back(next);
            }
        }
        ++label;
    }
}

int SimBot::colorAt(const CField& field, CellPos cell) const {
    if (!field.cellExists(cell.row, cell.col)) return -2;  // off the board
    return m_colors[static_cast<size_t>(field.geometry().indexOf(cell.row, cell.col))];
}

std::optional<BotMove> SimBot::chooseMove(const CField& field) {
    readBoard(field);
    labelFreeAreas(field);
    const FieldGeometry& g = field.geometry();
    std::optional<BotMove> best;
    std::vector<int> areas;
    for (const CellPos& from : field.cells()) {
        const CBall* ball = field.ballAt(from);
        if (!ball || ball->state() != CBall::Idle) continue;
        if (field.cellBackAt(from.row, from.col)->state() == CCellBack::Locked) continue;
        // The free areas next to the ball are the ones it can reach.
        areas.clear();
        for (const CellPos& n : g.neighbours(from.row, from.col)) {
            if (!field.cellExists(n.row, n.col)) continue;
            const int area = m_area[static_cast<size_t>(g.indexOf(n.row, n.col))];
            if (area >= 0 && std::find(areas.begin(), areas.end(), area) == areas.end()) areas.push_back(area);
        }
        if (areas.empty()) continue;
        for (const CellPos& to : field.cells()) {
            const int area = m_area[static_cast<size_t>(g.indexOf(to.row, to.col))];
            if (area < 0 || std::find(areas.begin(), areas.end(), area) == areas.end()) continue;
            const int value = evaluate(field, from, to, ball->color());
            if (!best || value > best->value) best = BotMove{from, to, value};
        }
    }
    return best;
}

int SimBot::evaluate(const CField& field, CellPos from, CellPos to, int color) const {
    if (!CBall::isSpecial(color)) return evaluateColor(field, from, to, color);
    // A special ball joins any colour: judge it by the colour it serves best.
    int best = 0;
    for (int c = 0; c < field.colorCount() && c < CBall::kJoker; ++c) {
        best = std::max(best, evaluateColor(field, from, to, c));
    }
    return best;
}

int SimBot::evaluateColor(const CField& field, CellPos from, CellPos to, int color) const {
    const FieldGeometry& g = field.geometry();
    const size_t toIndex = static_cast<size_t>(g.indexOf(to.row, to.col));
    int lineBalls = 0;
    int lineUnclean = 0;
    int shape = 0;
    for (const Axis& axis : kLineAxes) {
        int same = 0;
        int unclean = m_unclean[toIndex];
        int room = 1;
        for (AxisStep direction : {axis.first, axis.opposite}) {
            bool run = true;
            for (CellPos at = g.step(to, direction);; at = g.step(at, direction)) {
                int entry = colorAt(field, at);
                if (at == from) entry = -1;  // the moving ball leaves its cell
                if (entry == -2) break;
                if (run && matches(entry, color)) {
                    ++same;
                    unclean += m_unclean[static_cast<size_t>(g.indexOf(at.row, at.col))];
                    ++room;
                } else if (entry == -1) {
                    run = false;
                    ++room;
                } else {
                    break;
                }
                if (room >= 5 && !run) break;
            }
        }
        if (same + 1 >= kMinLine) {
            lineBalls += same + 1;
            lineUnclean += unclean;
        } else if (room >= kMinLine) {
            // A pair with room to become a line, worth more over dirty cells.
            shape += same * (10 + 6 * unclean);
        }
    }
    if (lineBalls > 0) return kLineBase + lineBalls * kPerLineBall + lineUnclean * kPerCleanedCell;

    // Moving a ball away from its own partners undoes earlier work.
    int broken = 0;
    for (const CellPos& n : g.neighbours(from.row, from.col)) {
        if (n != to && matches(colorAt(field, n), color)) ++broken;
    }
    return shape + 2 * m_unclean[toIndex] - 4 * broken;
}
