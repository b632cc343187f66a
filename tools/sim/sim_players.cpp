#include "sim_players.h"

#include <algorithm>
#include <climits>
#include <limits>

namespace {

constexpr int kMinLine = 3;

bool matches(int entry, int color) { return entry >= 0 && (CBall::isSpecial(entry) || entry == color); }

class StrongPlayer : public SimPlayer {
public:
    std::optional<BotMove> chooseMove(const CField& field) override { return m_bot.chooseMove(field); }

private:
    SimBot m_bot;
};

// The regular colours a ball can stand for: its own, or any for a special ball.
template <typename F>
void forEachColorOf(const CField& field, int color, F&& f) {
    if (!CBall::isSpecial(color)) {
        f(color);
        return;
    }
    for (int c = 0; c < field.colorCount() && c < CBall::kJoker; ++c) f(c);
}

int bestRun(const BoardView& view, CellPos from, CellPos to, int color, bool* room) {
    int best = 0;
    bool bestRoom = false;
    forEachColorOf(view.field(), color, [&](int c) {
        bool r = false;
        const int run = view.runAfterMove(from, to, c, &r);
        if (run > best || (run == best && r && !bestRoom)) {
            best = run;
            bestRoom = r;
        }
    });
    if (room) *room = bestRoom;
    return best;
}

}  // namespace

std::optional<BotKind> botKindFromName(const std::string& name) {
    if (name == "strong") return BotKind::Strong;
    if (name == "casual") return BotKind::Casual;
    if (name == "novice") return BotKind::Novice;
    return std::nullopt;
}

const char* botKindName(BotKind kind) {
    switch (kind) {
        case BotKind::Casual:
            return "casual";
        case BotKind::Novice:
            return "novice";
        default:
            return "strong";
    }
}

std::unique_ptr<SimPlayer> makePlayer(BotKind kind, unsigned int seed) {
    switch (kind) {
        case BotKind::Casual:
            return std::make_unique<CasualPlayer>(seed);
        case BotKind::Novice:
            return std::make_unique<NovicePlayer>(seed);
        default:
            return std::make_unique<StrongPlayer>();
    }
}

int PlayerRandom::below(int n) {
    m_state = m_state * 1664525u + 1013904223u;
    return n > 0 ? static_cast<int>((m_state >> 8) % static_cast<uint32_t>(n)) : 0;
}

// ---------------------------------------------------------------------------

constexpr int kDirections = 6;

int BoardView::at(CellPos cell) const { return m_field->geometry().indexOf(cell.row, cell.col); }

CellPos BoardView::cellOf(int position) const { return m_field->geometry().cellOf(position); }

void BoardView::read(const CField& field) {
    const FieldGeometry& g = field.geometry();
    const int rows = m_stepRows;
    const int width = m_stepWidth;
    buildStepTable(g, m_steps, m_stepRows, m_stepWidth);
    const size_t positions = static_cast<size_t>(g.positionCount());
    // Another board, or one of another shape, is read afresh.
    const bool fresh = m_field != &field || rows != m_stepRows || width != m_stepWidth ||
                       m_colors.size() != positions || m_cellPositions.size() != field.cells().size();
    m_field = &field;
    if (fresh) {
        m_colors.assign(positions, -2);
        m_chances.assign(positions, 0);
        m_chanceWords.assign((positions + 63) / 64, 0);
        m_axisChances.assign(positions * kLineAxes.size(), 0);
        m_refreshed.assign(positions * kLineAxes.size(), 0);
        m_refreshRound = 0;
        m_cellPositions.clear();
        for (const CellPos& cell : field.cells()) m_cellPositions.push_back(at(cell));
    }
    m_changed.clear();
    // Only the colours are read here: whether a ball may be picked up is
    // asked of the board when a bot wants to know, and most balls on a full
    // board have nowhere to go anyway. Of the board read last time only the
    // positions it noted as changed since are looked at, straight from its
    // list: a position noted twice already holds its colour the second time
    // and is passed over, and what follows from the changes does not depend
    // on their order (only the free areas' label numbers do, and no bot
    // reads those as more than names).
    const std::vector<int>& noted = field.colourChanges();
    const int* first = m_cellPositions.data();
    const int* last = first + m_cellPositions.size();
    if (!fresh && m_readSerial == field.boardSerial() && m_readRound == field.colourChangeRound() &&
        m_readChanges <= noted.size()) {
        first = noted.data() + m_readChanges;
        last = noted.data() + noted.size();
    }
    m_readSerial = field.boardSerial();
    m_readRound = field.colourChangeRound();
    m_readChanges = noted.size();
    int* colors = m_colors.data();
    const int* steps = m_steps.data();
    for (const int* it = first; it != last; ++it) {
        const int p = *it;
        const int color = field.ballColorAtIndex(p);
        if (colors[p] == color) continue;
        if (!fresh && colors[p] == -2) continue;  // not a cell
        if (!fresh && (colors[p] == -1) != (color == -1)) {
            // The cells beside p gain or lose a free neighbour.
            for (int d = 0; d < kDirections; ++d) {
                const int n = steps[p * kDirections + d];
                if (n >= 0) m_freeAround[static_cast<size_t>(n)] += color == -1 ? 1 : -1;
            }
        }
        colors[p] = color;
        m_changed.push_back(p);
    }
    if (fresh) {
        m_freeAround.assign(positions, 0);
        for (size_t p = 0; p < positions; ++p) {
            for (int d = 0; d < kDirections; ++d) {
                const int n = steps[p * kDirections + static_cast<size_t>(d)];
                if (n >= 0 && colors[n] == -1) ++m_freeAround[p];
            }
        }
        for (int p : m_cellPositions) {
            for (int axis = 0; axis < static_cast<int>(kLineAxes.size()); ++axis) refreshChances(p, axis);
        }
        m_areas.find(field, m_colors, m_steps);
    } else {
        if (m_refreshRound == std::numeric_limits<int>::max()) {
            std::fill(m_refreshed.begin(), m_refreshed.end(), 0);
            m_refreshRound = 0;
        }
        ++m_refreshRound;
        for (int p : m_changed) refreshChancesAround(p);
        m_areas.update(m_colors, m_steps, m_changed);
    }
}

// refreshChancesAround() takes a step's axis to be the step's number halved.
constexpr bool stepsPairedByAxis() {
    for (size_t axis = 0; axis < kLineAxes.size(); ++axis) {
        if (static_cast<size_t>(kLineAxes[axis].first) / 2 != axis ||
            static_cast<size_t>(kLineAxes[axis].opposite) / 2 != axis) {
            return false;
        }
    }
    return true;
}
static_assert(stepsPairedByAxis(), "each axis's two steps are numbered 2a and 2a + 1");

void BoardView::refreshChances(int t, int axisIndex) {
    const size_t i = static_cast<size_t>(t);
    uint32_t* parts = &m_axisChances[i * kLineAxes.size()];
    parts[axisIndex] = m_colors[i] == -1 ? chancesAt(t, axisIndex) : 0u;
    m_chances[i] = parts[0] | parts[1] | parts[2];
    const uint64_t bit = uint64_t{1} << (i % 64);
    if (m_chances[i]) {
        m_chanceWords[i / 64] |= bit;
    } else {
        m_chanceWords[i / 64] &= ~bit;
    }
}

void BoardView::refreshChancesOnce(int t, int axisIndex) {
    // Every change of one read is in m_colors before any chances are worked
    // out, so a cell and axis that several changes lead to need it once.
    int& done = m_refreshed[static_cast<size_t>(t) * kLineAxes.size() + static_cast<size_t>(axisIndex)];
    if (done == m_refreshRound) return;
    done = m_refreshRound;
    refreshChances(t, axisIndex);
}

void BoardView::refreshChancesAround(int p) {
    const size_t i = static_cast<size_t>(p);
    if (m_colors[i] == -1) {
        for (int axis = 0; axis < static_cast<int>(kLineAxes.size()); ++axis) refreshChancesOnce(p, axis);
    } else {
        // A ball on p: no line waits there along any axis. Nothing else
        // refreshes a cell with a ball, so there is no repeat to guard.
        std::fill_n(m_axisChances.begin() + static_cast<std::ptrdiff_t>(i * kLineAxes.size()), kLineAxes.size(), 0u);
        m_chances[i] = 0;
        m_chanceWords[i / 64] &= ~(uint64_t{1} << (i % 64));
    }
    for (int d = 0; d < kDirections; ++d) {
        int next = m_steps[static_cast<size_t>(p * kDirections + d)];
        for (int balls = 0; next >= 0 && m_colors[static_cast<size_t>(next)] >= 0; ++balls) {
            if (balls == 1) {
                next = -1;
                break;
            }
            next = m_steps[static_cast<size_t>(next * kDirections + d)];
        }
        // Steps come in pairs, one axis each (see AxisStep and kLineAxes).
        if (next >= 0 && m_colors[static_cast<size_t>(next)] == -1) refreshChancesOnce(next, d / 2);
    }
}

int BoardView::colorAt(CellPos cell) const {
    if (!m_field->cellExists(cell.row, cell.col)) return -2;
    return m_colors[static_cast<size_t>(at(cell))];
}

bool BoardView::movable(CellPos cell) const {
    return m_field->cellExists(cell.row, cell.col) && movableAt(at(cell));
}

bool BoardView::movableAt(int position) const {
    if (m_colors[static_cast<size_t>(position)] < 0) return false;
    const CBall* ball = m_field->ballAtIndex(position);
    return ball->state() == CBall::Idle && m_field->cellBackAtIndex(position)->state() != CCellBack::Locked;
}

bool BoardView::canMove(CellPos cell) const { return m_field->cellExists(cell.row, cell.col) && canMoveAt(at(cell)); }

bool BoardView::canMoveAt(int from) const {
    const size_t i = static_cast<size_t>(from);
    return m_colors[i] >= 0 && m_freeAround[i] > 0 && movableAt(from);
}

void BoardView::reachable(CellPos from, std::vector<CellPos>& out) const {
    out.clear();
    reachablePositions(from, m_cellsNear);
    for (int position : m_cellsNear) out.push_back(cellOf(position));
}

void BoardView::reachablePositions(CellPos from, std::vector<int>& out) const {
    out.clear();
    areasBeside(from, m_areasNear);
    if (!m_areasNear.empty()) m_areas.cellsOf(m_areasNear, out);
}

void BoardView::areasBeside(CellPos from, std::vector<int>& areas) const {
    areas.clear();
    const int f = at(from);
    for (int d = 0; d < kDirections; ++d) {
        const int n = m_steps[static_cast<size_t>(f * kDirections + d)];
        if (n < 0 || m_colors[static_cast<size_t>(n)] != -1) continue;
        const int area = m_areas.label[static_cast<size_t>(n)];
        if (std::find(areas.begin(), areas.end(), area) == areas.end()) areas.push_back(area);
    }
}

void BoardView::besideChances(std::vector<int>& cells, std::vector<uint32_t>& colors) const {
    cells.clear();
    colors.clear();
    for (const CellPos& cell : m_field->cells()) {
        const int t = at(cell);
        if (m_colors[static_cast<size_t>(t)] != -1) continue;
        uint32_t mask = 0;
        for (int d = 0; d < kDirections; ++d) {
            const int n = m_steps[static_cast<size_t>(t * kDirections + d)];
            const int entry = n < 0 ? -2 : m_colors[static_cast<size_t>(n)];
            if (entry < 0) continue;
            mask |= CBall::isSpecial(entry) ? ~0u : CBall::colorBit(entry);
        }
        if (mask) {
            cells.push_back(t);
            colors.push_back(mask);
        }
    }
}

void BoardView::lineChances(std::vector<int>& cells, std::vector<uint32_t>& colors) const {
    cells.clear();
    colors.clear();
    // Positions ascend in row order; only free cells carry bits, and
    // m_chanceWords says which do.
    for (size_t word = 0; word < m_chanceWords.size(); ++word) {
        for (uint64_t bits = m_chanceWords[word]; bits; bits &= bits - 1) {
            const size_t t = word * 64 + static_cast<size_t>(__builtin_ctzll(bits));
            cells.push_back(static_cast<int>(t));
            colors.push_back(m_chances[t]);
        }
    }
}

uint32_t BoardView::chancesAt(int t, int axisIndex) const {
    const int* colors = m_colors.data();
    const int* steps = m_steps.data();
    auto entryAt = [colors](int position) { return position < 0 ? -2 : colors[position]; };
    const Axis& axis = kLineAxes[static_cast<size_t>(axisIndex)];
    const int directions[2] = {static_cast<int>(axis.first), static_cast<int>(axis.opposite)};
    const int* around = steps + static_cast<size_t>(t) * kDirections;
    // A line through the cell needs a ball beside it on the axis.
    if (entryAt(around[directions[0]]) < 0 && entryAt(around[directions[1]]) < 0) return 0;
    // Special balls next to the cell join any colour; the first regular ball
    // beyond them on each side names the colour a line could have, and the
    // balls after it that join that colour carry its run on. One walk per
    // side gives both.
    int specials[2] = {0, 0};
    int named[2] = {-1, -1};
    int beyond[2] = {0, 0};
    for (int side = 0; side < 2; ++side) {
        const int d = directions[side];
        int next = around[d];
        int entry = entryAt(next);
        while (entry >= 0 && CBall::isSpecial(entry)) {
            ++specials[side];
            next = steps[static_cast<size_t>(next) * kDirections + static_cast<size_t>(d)];
            entry = entryAt(next);
        }
        if (entry < 0) continue;
        named[side] = entry;
        for (next = steps[static_cast<size_t>(next) * kDirections + static_cast<size_t>(d)];
             matches(entryAt(next), entry); next = steps[static_cast<size_t>(next) * kDirections + static_cast<size_t>(d)]) {
            ++beyond[side];
        }
    }
    if (1 + specials[0] + specials[1] >= kMinLine) return ~0u;
    uint32_t mask = 0;
    for (int color : named) {
        // A colour without a bit in the masks has no chances.
        const uint32_t bit = CBall::colorBit(color);
        if (bit == 0 || (mask & bit)) continue;
        // Per side, the specials, and the named ball with the run after it
        // when it names this colour.
        int run = 1;
        for (int side = 0; side < 2; ++side) {
            run += specials[side];
            if (named[side] == color) run += 1 + beyond[side];
        }
        if (run >= kMinLine) mask |= bit;
    }
    return mask;
}

bool BoardView::besideColor(CellPos to, CellPos from, int color) const {
    const int t = at(to);
    const int f = at(from);
    for (int d = 0; d < kDirections; ++d) {
        const int n = m_steps[static_cast<size_t>(t * kDirections + d)];
        if (n >= 0 && n != f && matches(m_colors[static_cast<size_t>(n)], color)) return true;
    }
    return false;
}

int BoardView::runAfterMove(CellPos from, CellPos to, int color, bool* roomForLine) const {
    const int f = at(from);
    const int t = at(to);
    int best = 0;
    bool bestRoom = false;
    for (const Axis& axis : kLineAxes) {
        int run = 1;
        int span = 1;  // the run plus free cells around it, up to a line's length
        for (AxisStep direction : {axis.first, axis.opposite}) {
            const int d = static_cast<int>(direction);
            bool inRun = true;
            for (int cell = m_steps[static_cast<size_t>(t * kDirections + d)];;
                 cell = m_steps[static_cast<size_t>(cell * kDirections + d)]) {
                int entry = cell < 0 ? -2 : m_colors[static_cast<size_t>(cell)];
                if (cell == f) entry = -1;  // the moving ball leaves its cell
                if (inRun && matches(entry, color)) {
                    ++run;
                    ++span;
                } else if (entry == -1 || matches(entry, color)) {
                    inRun = false;
                    ++span;
                } else {
                    break;
                }
                if (!inRun && span >= kMinLine) break;
            }
        }
        const bool room = span >= kMinLine;
        if (run > best || (run == best && room && !bestRoom)) {
            best = run;
            bestRoom = room;
        }
    }
    if (roomForLine) *roomForLine = bestRoom;
    return best;
}

// ---------------------------------------------------------------------------

std::optional<BotMove> CasualPlayer::chooseMove(const CField& field) {
    m_view.read(field);
    std::vector<CellPos> movers;
    std::vector<CellPos> targets;
    for (const CellPos& cell : field.cells()) {
        if (m_view.canMove(cell)) movers.push_back(cell);
    }
    if (movers.empty()) return std::nullopt;
    auto unplanned = [&]() -> std::optional<BotMove> {
        const CellPos from = movers[static_cast<size_t>(m_random.below(static_cast<int>(movers.size())))];
        m_view.reachable(from, targets);
        return BotMove{from, targets[static_cast<size_t>(m_random.below(static_cast<int>(targets.size())))], 0};
    };
    if (m_random.below(kUnplannedOneIn) == 0) return unplanned();

    // Colours by how many of their balls stand on the board, most first.
    std::vector<std::pair<int, int>> colors;  // (-count, colour)
    for (int c = 0; c < field.colorCount() && c < CBall::kJoker; ++c) colors.push_back({0, c});
    for (const CellPos& cell : field.cells()) {
        const int color = m_view.colorAt(cell);
        if (color >= 0 && color < static_cast<int>(colors.size())) --colors[static_cast<size_t>(color)].first;
    }
    std::sort(colors.begin(), colors.end());
    // The best move of one colour's balls to free cells beside others of it:
    // value 3 or more makes a line, less leaves a run with room for one. The
    // cells it can reach are taken in row order from those beside a ball of
    // the colour, or for a line from those where one can stand.
    m_view.besideChances(m_besideCells, m_besideColors);
    m_view.lineChances(m_lineCells, m_lineColors);
    auto bestFor = [&](int color, int minValue) {
        int bestValue = minValue;
        std::vector<BotMove> best;
        const bool line = minValue >= kMinLine;
        const std::vector<int>& cells = line ? m_lineCells : m_besideCells;
        const std::vector<uint32_t>& cellColors = line ? m_lineColors : m_besideColors;
        for (const CellPos& from : movers) {
            if (m_view.colorAt(from) != color) continue;
            m_view.areasBeside(from, m_areas);
            for (size_t i = 0; i < cells.size(); ++i) {
                if (!(cellColors[i] & CBall::colorBit(color))) continue;
                const int position = cells[i];
                if (std::find(m_areas.begin(), m_areas.end(), m_view.areaOf(position)) == m_areas.end()) continue;
                const CellPos to = m_view.cellOf(position);
                if (!m_view.besideColor(to, from, color)) continue;
                bool room = false;
                const int run = m_view.runAfterMove(from, to, color, &room);
                const int value = run >= kMinLine ? run : (room ? run : 0);
                if (value < minValue || value < bestValue) continue;
                if (value > bestValue) {
                    bestValue = value;
                    best.clear();
                }
                best.push_back(BotMove{from, to, value});
            }
        }
        return best;
    };
    auto pick = [&](const std::vector<BotMove>& moves) {
        return moves[static_cast<size_t>(m_random.below(static_cast<int>(moves.size())))];
    };
    // One colour at a time, most balls first: a line one move away...
    for (const auto& [negativeCount, color] : colors) {
        if (negativeCount == 0) break;
        const std::vector<BotMove> lines = bestFor(color, kMinLine);
        if (!lines.empty()) return pick(lines);
    }
    // ...else a run of the colour with most balls that can grow into a line.
    for (const auto& [negativeCount, color] : colors) {
        if (negativeCount == 0) break;
        const std::vector<BotMove> runs = bestFor(color, 2);
        if (!runs.empty()) return pick(runs);
    }
    return unplanned();
}

std::optional<BotMove> NovicePlayer::chooseMove(const CField& field) {
    m_view.read(field);
    m_view.lineChances(m_chanceCells, m_chanceColors);
    ++m_move;
    m_movers.clear();
    const int colorCount = std::min(field.colorCount(), static_cast<int>(CBall::kJoker));
    const uint32_t anyColor = colorCount > 0 ? (1u << colorCount) - 1u : 0u;
    const std::vector<CellPos>& cells = field.cells();
    const std::vector<int>& positions = m_view.cellPositions();
    for (size_t k = 0; k < cells.size(); ++k) {
        const int fromPosition = positions[k];
        if (!m_view.canMoveAt(fromPosition)) continue;
        const CellPos from = cells[k];
        m_movers.push_back(from);
        const int color = m_view.colorAtPosition(fromPosition);
        // A line through to needs a ball of the colour beside it; only a
        // special ball joins every colour.
        const bool special = CBall::isSpecial(color);
        // A colour without a bit in the masks has no chances.
        const uint32_t wanted = special ? anyColor : CBall::colorBit(color);
        if (wanted == 0) continue;
        // The cells it can reach, in row order, where a line may wait. The
        // cells for a colour are picked out once per move, for the first
        // ball that asks.
        const size_t list = special ? kAnyColorList : static_cast<size_t>(color);
        std::vector<int>& wantedCells = m_chancesFor[list];
        if (m_chancesForMove[list] != m_move) {
            m_chancesForMove[list] = m_move;
            wantedCells.clear();
            for (size_t i = 0; i < m_chanceCells.size(); ++i) {
                if (m_chanceColors[i] & wanted) wantedCells.push_back(m_chanceCells[i]);
            }
        }
        if (wantedCells.empty()) continue;
        m_view.areasBeside(from, m_areas);
        for (int position : wantedCells) {
            if (std::find(m_areas.begin(), m_areas.end(), m_view.areaOf(position)) == m_areas.end()) continue;
            const CellPos to = m_view.cellOf(position);
            if (!special && !m_view.besideColor(to, from, color)) continue;
            if (bestRun(m_view, from, to, color, nullptr) >= kMinLine) return BotMove{from, to, 1};
        }
    }
    if (m_movers.empty()) return std::nullopt;
    // No line in sight: a random ball goes next to the nearest of its kind.
    const CellPos from = m_movers[static_cast<size_t>(m_random.below(static_cast<int>(m_movers.size())))];
    const int color = m_view.colorAt(from);
    m_view.areasBeside(from, m_areas);
    measureCentres(field);
    const int fromPosition = m_view.at(from);
    m_kin.clear();
    for (int other : positions) {
        if (other == fromPosition) continue;
        const int otherColor = m_view.colorAtPosition(other);
        if (!matches(otherColor, CBall::isSpecial(color) ? otherColor : color)) continue;
        m_kin.push_back(m_centres[static_cast<size_t>(other)]);
    }
    int best = -1;
    long long bestDistance = LLONG_MAX;
    // The cells it can reach are met in row order straight from the area
    // labels, so the search can stop at the first cell beside a ball of its
    // kind without listing the rest.
    m_targets.clear();
    for (int to : positions) {
        // Beside a ball is as near as two cells come: no later cell beats it.
        if (best >= 0 && bestDistance <= m_nearest) break;
        const int area = m_view.areaOf(to);
        if (area < 0 || std::find(m_areas.begin(), m_areas.end(), area) == m_areas.end()) continue;
        m_targets.push_back(to);
        const Vec4& t = m_centres[static_cast<size_t>(to)];
        for (const Vec4& o : m_kin) {
            const long long dx = static_cast<long long>(t.x - o.x);
            const long long dy = static_cast<long long>(t.y - o.y);
            const long long distance = dx * dx + dy * dy;
            if (distance < bestDistance) {
                bestDistance = distance;
                best = to;
            }
        }
    }
    if (best >= 0) return BotMove{from, m_view.cellOf(best), 0};
    return BotMove{from, m_view.cellOf(m_targets[static_cast<size_t>(m_random.below(static_cast<int>(m_targets.size())))]),
                   0};
}

void NovicePlayer::measureCentres(const CField& field) {
    const FieldGeometry& g = field.geometry();
    if (m_centresOf == &field && m_centres.size() == static_cast<size_t>(g.positionCount())) return;
    m_centresOf = &field;
    m_centres.assign(static_cast<size_t>(g.positionCount()), Vec4{});
    for (const CellPos& cell : field.cells()) {
        m_centres[static_cast<size_t>(g.indexOf(cell.row, cell.col))] = field.cellCentre(cell.row, cell.col);
    }
    // Cells beside each other are the closest two cells can be; measured as
    // chooseMove() measures, so the rounding is the same.
    m_nearest = LLONG_MAX;
    for (const CellPos& cell : field.cells()) {
        const Vec4 a = field.cellCentre(cell.row, cell.col);
        for (int d = 0; d < kDirections; ++d) {
            const CellPos next = g.step(cell, static_cast<AxisStep>(d));
            if (!g.inRange(next.row, next.col)) continue;
            const Vec4 b = field.cellCentre(next.row, next.col);
            const long long dx = static_cast<long long>(a.x - b.x);
            const long long dy = static_cast<long long>(a.y - b.y);
            m_nearest = std::min(m_nearest, dx * dx + dy * dy);
        }
    }
}
