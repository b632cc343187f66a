#include "sim_bot.h"

#include <algorithm>

namespace {

constexpr int kLineBase = 100000;
constexpr int kPerLineBall = 1000;
constexpr int kPerCleanedCell = 400;
constexpr int kMinLine = 3;

bool matches(int entry, int color) { return entry >= 0 && (CBall::isSpecial(entry) || entry == color); }

}  // namespace

constexpr int kDirections = 6;
// No ball leaves any cell: for walks that hold for every ball but a few.
constexpr int kNoPosition = -100;

void SimBot::buildSteps(const FieldGeometry& g) {
    if (m_stepRows == g.rows() && m_stepWidth == g.width()) return;
    m_stepRows = g.rows();
    m_stepWidth = g.width();
    m_steps.assign(static_cast<size_t>(g.positionCount()) * kDirections, -1);
    for (int row = 0; row < g.rows(); ++row) {
        for (int col = 0; col < g.rowLength(row); ++col) {
            for (int d = 0; d < kDirections; ++d) {
                const CellPos next = g.step({row, col}, static_cast<AxisStep>(d));
                if (g.inRange(next.row, next.col)) {
                    m_steps[static_cast<size_t>(g.indexOf(row, col) * kDirections + d)] = g.indexOf(next.row, next.col);
                }
            }
        }
    }
}

void SimBot::readBoard(const CField& field) {
    const FieldGeometry& g = field.geometry();
    buildSteps(g);
    m_colors.assign(static_cast<size_t>(g.positionCount()), -2);
    m_unclean.assign(static_cast<size_t>(g.positionCount()), 0);
    for (const CellPos& cell : field.cells()) {
        const size_t i = static_cast<size_t>(g.indexOf(cell.row, cell.col));
        const CBall* ball = field.ballAt(cell);
        m_colors[i] = ball ? ball->color() : -1;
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
        if (m_colors[s] != -1 || m_area[s] >= 0) continue;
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

std::optional<BotMove> SimBot::chooseMove(const CField& field) {
    readBoard(field);
    labelFreeAreas(field);
    ++m_stamp;
    m_visited.clear();
    m_walks.resize(static_cast<size_t>(field.geometry().positionCount()) * CBall::kJoker);
    m_broken.resize(m_walks.size());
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
        const int fromIndex = g.indexOf(from.row, from.col);
        for (const CellPos& to : field.cells()) {
            const int toIndex = g.indexOf(to.row, to.col);
            const int area = m_area[static_cast<size_t>(toIndex)];
            if (area < 0 || std::find(areas.begin(), areas.end(), area) == areas.end()) continue;
            const int value = evaluate(field, fromIndex, toIndex, ball->color());
            if (!best || value > best->value) best = BotMove{from, to, value};
        }
    }
    return best;
}

int SimBot::evaluate(const CField& field, int from, int to, int color) {
    if (!CBall::isSpecial(color)) return evaluateColor(from, to, color);
    // A special ball joins any colour: judge it by the colour it serves best.
    int best = 0;
    for (int c = 0; c < field.colorCount() && c < CBall::kJoker; ++c) {
        best = std::max(best, evaluateColor(from, to, c));
    }
    return best;
}

int SimBot::evaluateColor(int from, int to, int color) {
    if (color < 0 || color >= CBall::kJoker) {
        bool line = false;
        const int value = walkValue(from, to, color, line, nullptr);
        return line ? value : value - brokenPartners(from, to, color);
    }
    CachedWalk& walk = m_walks[static_cast<size_t>(to * CBall::kJoker + color)];
    if (walk.stamp != m_stamp) {
        walk.stamp = m_stamp;
        walk.visitedBegin = static_cast<int>(m_visited.size());
        walk.value = walkValue(kNoPosition, to, color, walk.line, &m_visited);
        walk.visitedEnd = static_cast<int>(m_visited.size());
    }
    const auto begin = m_visited.begin() + walk.visitedBegin;
    const auto end = m_visited.begin() + walk.visitedEnd;
    if (std::find(begin, end, from) != end) {
        bool line = false;
        const int value = walkValue(from, to, color, line, nullptr);
        return line ? value : value - brokenPartners(from, to, color);
    }
    if (walk.line) return walk.value;
    // The target is free, so it is never one of the partners left behind:
    // they depend on the ball and the colour only.
    CachedWalk& broken = m_broken[static_cast<size_t>(from * CBall::kJoker + color)];
    if (broken.stamp != m_stamp) {
        broken.stamp = m_stamp;
        broken.value = brokenPartners(from, to, color);
    }
    return walk.value - broken.value;
}

int SimBot::walkValue(int from, int to, int color, bool& line, std::vector<int>* visited) const {
    const int* steps = m_steps.data();
    auto colorAt = [&](int at) { return at < 0 ? -2 : m_colors[static_cast<size_t>(at)]; };
    int lineBalls = 0;
    int lineUnclean = 0;
    int shape = 0;
    for (const Axis& axis : kLineAxes) {
        int same = 0;
        int unclean = m_unclean[static_cast<size_t>(to)];
        int room = 1;
        for (AxisStep direction : {axis.first, axis.opposite}) {
            const int d = static_cast<int>(direction);
            bool run = true;
            for (int at = steps[to * kDirections + d];; at = steps[at * kDirections + d]) {
                if (visited && at >= 0) visited->push_back(at);
                int entry = colorAt(at);
                if (at == from) entry = -1;  // the moving ball leaves its cell
                if (entry == -2) break;
                if (run && matches(entry, color)) {
                    ++same;
                    unclean += m_unclean[static_cast<size_t>(at)];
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
    line = lineBalls > 0;
    if (line) return kLineBase + lineBalls * kPerLineBall + lineUnclean * kPerCleanedCell;
    return shape + 2 * m_unclean[static_cast<size_t>(to)];
}

// Moving a ball away from its own partners undoes earlier work.
int SimBot::brokenPartners(int from, int to, int color) const {
    int broken = 0;
    for (int d = 0; d < kDirections; ++d) {
        const int n = m_steps[static_cast<size_t>(from * kDirections + d)];
        if (n >= 0 && n != to && matches(m_colors[static_cast<size_t>(n)], color)) ++broken;
    }
    return 4 * broken;
}
