/*
 * Picks one move for a resting board by trying each movable ball on every free cell it can roll to
 * and keeping the highest score. chooseMove() first has readBoard() copy the board into flat
 * arrays indexed by position, then has FreeAreas label the connected free cells; scoring comes
 * last because it walks those arrays. A score adds up what the arriving ball makes along three
 * axes, less a penalty for partners left behind when no line forms. Stamps that grow per move and
 * per ball turn old cached walks and ray marks stale without clearing them.
 */
#include "sim_bot.h"

#include <algorithm>
#include <limits>

namespace {

// Large enough that any line beats any other move: without a line a score cannot pass 68, three
// axes at 22 each plus 2 for a dirty target. Among lines, three more dirty cells (1200) outweigh
// one more ball (1000).
constexpr int kLineBase = 100000;
constexpr int kPerLineBall = 1000;
constexpr int kPerCleanedCell = 400;
constexpr int kMinLine = 3;

// The entry >= 0 test keeps out free cells (-1) and holes (-2) before the colour is looked at.
bool matches(int entry, int color) { return entry >= 0 && (CBall::isSpecial(entry) || entry == color); }

}  // namespace

// Also the stride of the step tables: position 7, direction 2 is entry 7 * 6 + 2 = 44.
constexpr int kDirections = 6;
// No ball leaves any cell: for walks that hold for every ball but a few.
constexpr int kNoPosition = -100;

void buildStepTable(const FieldGeometry& g, std::vector<int>& steps, int& rows, int& width) {
    if (rows == g.rows() && width == g.width()) return;
    rows = g.rows();
    width = g.width();
    // Entries start at -1, so a step off the grid needs no write below.
    steps.assign(static_cast<size_t>(g.positionCount()) * kDirections, -1);
    for (int row = 0; row < g.rows(); ++row) {
        for (int col = 0; col < g.rowLength(row); ++col) {
            for (int d = 0; d < kDirections; ++d) {
                const CellPos next = g.step({row, col}, static_cast<AxisStep>(d));
                if (g.inRange(next.row, next.col)) {
                    steps[static_cast<size_t>(g.indexOf(row, col) * kDirections + d)] = g.indexOf(next.row, next.col);
                }
            }
        }
    }
}

template <typename Joins>
int FreeAreas::flood(int start, int area, const std::vector<int>& steps, Joins joins) {
    // A cell is labelled before it is pushed. joins() must refuse cells that already carry the new
    // label, or the flood would queue them again without end.
    label[static_cast<size_t>(start)] = area;
    m_stack.push_back(start);
    int cells = 1;
    while (!m_stack.empty()) {
        const int at = m_stack.back();
        m_stack.pop_back();
        for (int d = 0; d < kDirections; ++d) {
            const int n = steps[static_cast<size_t>(at * kDirections + d)];
            if (n < 0 || !joins(n)) continue;
            label[static_cast<size_t>(n)] = area;
            m_stack.push_back(n);
            ++cells;
        }
    }
    return cells;
}

void FreeAreas::find(const CField& field, const std::vector<int>& colors, const std::vector<int>& steps) {
    const FieldGeometry& g = field.geometry();
    label.assign(static_cast<size_t>(g.positionCount()), -1);
    // The lists in m_cells belong to the previous labels; list() rebuilds them on the next
    // request.
    m_listed = false;
    size_t count = 0;
    m_size.clear();
    // The board's cells come in row order, which is ascending position.
    for (const CellPos& start : field.cells()) {
        const int s = g.indexOf(start.row, start.col);
        if (colors[static_cast<size_t>(s)] != -1) continue;
        if (label[static_cast<size_t>(s)] >= 0) continue;
        // Areas are numbered in the order found, so the size pushed here lands at the index equal
        // to its label.
        m_size.push_back(flood(s, static_cast<int>(count), steps, [&](int n) {
            return colors[static_cast<size_t>(n)] == -1 && label[static_cast<size_t>(n)] < 0;
        }));
        ++count;
    }
    m_count = count;
    // Labels 0 to m_count - 1 are all in use again, so spares from the previous board would clash
    // with them.
    m_spare.clear();
}

void FreeAreas::list() const {
    if (m_listed) return;
    // m_cells only grows. Lists beyond m_count may hold stale cells, but no current label points
    // at them.
    if (m_cells.size() < m_count) m_cells.resize(m_count);
    for (size_t area = 0; area < m_count; ++area) m_cells[area].clear();
    // Only free cells carry a label; positions ascend in row order.
    for (size_t position = 0; position < label.size(); ++position) {
        const int area = label[position];
        if (area >= 0) m_cells[static_cast<size_t>(area)].push_back(static_cast<int>(position));
    }
    m_listed = true;
}

// A label handed out has size 0, whether new or spare, so callers can add to its count straight
// away.
int FreeAreas::newLabel() {
    if (!m_spare.empty()) {
        const int area = m_spare.back();
        m_spare.pop_back();
        return area;
    }
    m_size.push_back(0);
    return static_cast<int>(m_count++);
}

// from and to must differ: a cell leaves the flood's reach only by changing its label.
void FreeAreas::relabel(int start, int from, int to, const std::vector<int>& steps) {
    flood(start, to, steps, [&](int n) { return label[static_cast<size_t>(n)] == from; });
}

void FreeAreas::split(int area, const int* seeds, int arcs, const std::vector<int>& steps) {
    // Marks go up to m_round * 3 + 2, so the rounds start over before that overflows an int. A
    // table of another size belongs to another board and is reset too.
    if (m_seen.size() != label.size() || m_round >= std::numeric_limits<int>::max() / kSearches - 1) {
        m_seen.assign(label.size(), -1);
        m_round = 0;
    }
    // In round 4 the base is 12 and the searches mark 12, 13 and 14; anything below 12 counts as
    // unseen.
    const int base = m_round++ * kSearches;
    // One search from each arc, spread breadth first from one queue so that
    // they take turns. Two that meet are one piece; a piece with nothing
    // left to spread to is whole and takes a new label; once one piece is
    // left it keeps the area's label.
    int group[kSearches];
    // Kept up to date only at the piece's root in group.
    int pending[kSearches];  // per piece, its cells queued but not spread from
    m_queue.clear();
    for (int j = 0; j < arcs; ++j) {
        group[j] = j;
        pending[j] = 1;
        m_queue.push_back(seeds[j]);
        m_seen[static_cast<size_t>(seeds[j])] = base + j;
    }
    // Marks in m_seen keep the original search number, so a joined search is followed to its root
    // each time.
    auto groupOf = [&](int j) {
        while (group[j] != j) j = group[j];
        return j;
    };
    int pieces = arcs;
    // The queue cannot run dry here: each piece still open has at least one cell pending, and a
    // piece that reaches zero is closed at once.
    for (size_t head = 0; pieces > 1; ++head) {
        const int at = m_queue[head];
        const int search = m_seen[static_cast<size_t>(at)] - base;
        const int piece = groupOf(search);
        --pending[piece];
        for (int d = 0; d < kDirections; ++d) {
            const int n = steps[static_cast<size_t>(at * kDirections + d)];
            // The cell just taken already has label -1, so no search can cross it.
            if (n < 0 || label[static_cast<size_t>(n)] < 0) continue;
            const int seen = m_seen[static_cast<size_t>(n)];
            if (seen < base) {
                m_seen[static_cast<size_t>(n)] = base + search;
                m_queue.push_back(n);
                ++pending[piece];
                continue;
            }
            // Most cells met again are the search's own: nothing to join.
            if (seen == base + search) continue;
            const int other = groupOf(seen - base);
            if (other != piece) {
                // The current piece stays the root, so piece remains valid for the rest of this
                // cell's directions.
                group[other] = piece;
                pending[piece] += pending[other];
                --pieces;
            }
        }
        // With one piece left there is nothing to relabel, however many of its cells are still
        // unvisited. That is what keeps a large remainder cheap.
        if (pending[piece] > 0 || pieces == 1) continue;
        --pieces;
        const int own = newLabel();
        int cells = 0;
        // A closed piece has all its cells in the queue, each once, so this pass both relabels and
        // counts it.
        for (int cell : m_queue) {
            if (groupOf(m_seen[static_cast<size_t>(cell)] - base) != piece) continue;
            label[static_cast<size_t>(cell)] = own;
            ++cells;
        }
        m_size[static_cast<size_t>(own)] += cells;
        m_size[static_cast<size_t>(area)] -= cells;
    }
}

void FreeAreas::update(const std::vector<int>& colors, const std::vector<int>& steps, const std::vector<int>& changed) {
    // The six neighbours around a cell, each beside the next and the last
    // beside the first: west, north-west, north-east, east, south-east,
    // south-west.
    static constexpr AxisStep kRing[kDirections] = {AxisStep::West,      AxisStep::NorthWest, AxisStep::NorthEast,
                                                    AxisStep::East,      AxisStep::SouthEast, AxisStep::SouthWest};
    auto freeAt = [&](int position) { return position >= 0 && label[static_cast<size_t>(position)] >= 0; };
    // Has to happen even if no label changes in the end; list() would otherwise trust lists made
    // before the update.
    m_listed = false;
    // label holds the areas as they stand after the changes taken so far.
    for (int p : changed) {
        const size_t i = static_cast<size_t>(p);
        const int was = label[i];
        const bool isFree = colors[i] == -1;
        // Skips a cell whose colour changed but which stayed taken or stayed free, and a position
        // listed twice.
        if ((was >= 0) == isFree) continue;
        int ring[kDirections];
        for (int k = 0; k < kDirections; ++k) ring[k] = steps[i * kDirections + static_cast<size_t>(kRing[k])];
        if (!isFree) {
            // Cleared before split(), whose searches would otherwise run through this cell and
            // find the arcs still joined.
            label[i] = -1;
            if (--m_size[static_cast<size_t>(was)] == 0) {
                m_spare.push_back(was);
                continue;
            }
            // Its free neighbours stay joined through each other when they
            // form one unbroken arc around it.
            int seeds[kSearches];
            int arcs = 0;
            // An arc starts at a free neighbour whose predecessor is not free. For free, taken,
            // free, free, taken, free the starts are 2 and 5, since 0 continues the arc from 5.
            // Six free neighbours give no start, and nothing can be cut off.
            for (int k = 0; k < kDirections; ++k) {
                if (freeAt(ring[k]) && !freeAt(ring[(k + kDirections - 1) % kDirections])) seeds[arcs++] = ring[k];
            }
            if (arcs > 1) split(was, seeds, arcs, steps);
            continue;
        }
        // The largest area beside the freed cell keeps its label; the others
        // join it.
        int area = -1;
        // Equal sizes keep the area met first. Beside areas of 12, 5 and 3 cells, 12 keeps its
        // label, 8 cells are relabelled, and the size ends at 21 with the freed cell.
        for (int n : ring) {
            if (!freeAt(n)) continue;
            const int other = label[static_cast<size_t>(n)];
            if (area < 0 || m_size[static_cast<size_t>(other)] > m_size[static_cast<size_t>(area)]) area = other;
        }
        // No free neighbour: the cell becomes an area of its own.
        if (area < 0) area = newLabel();
        for (int n : ring) {
            if (!freeAt(n)) continue;
            // Read afresh for each neighbour, because a relabel() in an earlier turn may already
            // have moved this one into area.
            const int other = label[static_cast<size_t>(n)];
            if (other == area) continue;
            m_size[static_cast<size_t>(area)] += m_size[static_cast<size_t>(other)];
            m_size[static_cast<size_t>(other)] = 0;
            m_spare.push_back(other);
            relabel(n, other, area, steps);
        }
        // Set only after the joins, so each relabel() stays inside its own old area.
        label[i] = area;
        ++m_size[static_cast<size_t>(area)];
    }
}

// The areas must be distinct, or their cells would be listed twice. A single area's list is
// already ascending and needs no sort.
void FreeAreas::cellsOf(const std::vector<int>& areas, std::vector<int>& out) const {
    list();
    out.clear();
    for (int area : areas) {
        const std::vector<int>& own = m_cells[static_cast<size_t>(area)];
        out.insert(out.end(), own.begin(), own.end());
    }
    if (areas.size() > 1) std::sort(out.begin(), out.end());
}

void SimBot::readBoard(const CField& field) {
    const FieldGeometry& g = field.geometry();
    // Kept to tell whether buildStepTable() rebuilt the table; m_back and the ray arrays are sized
    // by the same grid and must follow it.
    const int rows = m_stepRows;
    const int width = m_stepWidth;
    buildStepTable(g, m_steps, m_stepRows, m_stepWidth);
    if (rows != m_stepRows || width != m_stepWidth) {
        // In one direction a position has at most one predecessor, so one slot is enough. Entry 44
        // of m_steps, position 7 in direction 2, stores 7 under its neighbour in direction 2.
        m_back.assign(m_steps.size(), -1);
        for (size_t i = 0; i < m_steps.size(); ++i) {
            const int next = m_steps[i];
            if (next >= 0) m_back[static_cast<size_t>(next) * kDirections + i % kDirections] = static_cast<int>(i / kDirections);
        }
        m_onRay.assign(static_cast<size_t>(g.positionCount()), 0);
        m_rayAxes.assign(static_cast<size_t>(g.positionCount()), 0);
        m_raySide.assign(static_cast<size_t>(g.positionCount()), 0);
        m_rayDistance.assign(static_cast<size_t>(g.positionCount()), 0);
        m_rayStamp = 0;
    }
    // Positions that field.cells() does not list keep -2, which marks them as holes.
    m_colors.assign(static_cast<size_t>(g.positionCount()), -2);
    m_unclean.assign(static_cast<size_t>(g.positionCount()), 0);
    for (const CellPos& cell : field.cells()) {
        const size_t i = static_cast<size_t>(g.indexOf(cell.row, cell.col));
        const CBall* ball = field.ballAt(cell);
        m_colors[i] = ball ? ball->color() : -1;
        m_unclean[i] = field.cellBackAt(cell.row, cell.col)->needsCleaning() ? 1 : 0;
    }
}

void SimBot::markRaysThrough(int from) {
    // Old marks are wiped before the stamp starts over, or a low stamp could match one left from
    // long ago.
    if (m_rayStamp == std::numeric_limits<int>::max()) {
        std::fill(m_onRay.begin(), m_onRay.end(), 0);
        m_rayStamp = 0;
    }
    ++m_rayStamp;
    for (int axis = 0; axis < 3; ++axis) {
        const Axis& line = kLineAxes[static_cast<size_t>(axis)];
        for (int side = 0; side < 2; ++side) {
            // Positions from which `side`'s step leads to the ball.
            const int d = static_cast<int>(side == 0 ? line.first : line.opposite);
            int distance = 1;
            // The ray runs on to the grid's edge, across balls and holes. It marks where a walk
            // might meet the ball; evaluateColor() checks the distance to see whether it did.
            for (int at = m_back[static_cast<size_t>(from * kDirections + d)]; at >= 0;
                 at = m_back[static_cast<size_t>(at * kDirections + d)], ++distance) {
                const size_t i = static_cast<size_t>(at);
                // The first mark for this ball drops axis bits left by an earlier one.
                if (m_onRay[i] != m_rayStamp) m_rayAxes[i] = 0;
                m_onRay[i] = m_rayStamp;
                m_rayAxes[i] = static_cast<unsigned char>(m_rayAxes[i] | (1u << axis));
                m_raySide[i] = static_cast<unsigned char>(side);
                m_rayDistance[i] = distance;
            }
        }
    }
}

std::optional<BotMove> SimBot::chooseMove(const CField& field) {
    readBoard(field);
    m_areas.find(field, m_colors, m_steps);
    // Makes every cached walk and penalty from the previous move stale; entries added by the
    // resizes below start at -1 and are stale too.
    ++m_stamp;
    m_positions = field.geometry().positionCount();
    m_walks.resize(static_cast<size_t>(m_positions) * CBall::kJoker);
    m_broken.resize(m_walks.size());
    const FieldGeometry& g = field.geometry();
    std::optional<BotMove> best;
    std::vector<int> areas;
    for (const CellPos& from : field.cells()) {
        const CBall* ball = field.ballAt(from);
        if (!ball || ball->state() != CBall::Idle) continue;
        if (field.cellBackAt(from.row, from.col)->state() == CCellBack::Locked) continue;
        const int fromIndex = g.indexOf(from.row, from.col);
        // The free areas next to the ball are the ones it can reach.
        areas.clear();
        for (int d = 0; d < kDirections; ++d) {
            const int n = m_steps[static_cast<size_t>(fromIndex * kDirections + d)];
            const int area = n < 0 ? -1 : m_areas.label[static_cast<size_t>(n)];
            // Two neighbours often share an area, and cellsOf() needs each only once.
            if (area >= 0 && std::find(areas.begin(), areas.end(), area) == areas.end()) areas.push_back(area);
        }
        if (areas.empty()) continue;
        m_areas.cellsOf(areas, m_targets);
        markRaysThrough(fromIndex);
        for (int toIndex : m_targets) {
            const int value = evaluate(field, fromIndex, toIndex, ball->color());
            // The strict comparison keeps the first of equal moves, in board order of balls and
            // then ascending targets, so the choice is repeatable. Scores can be negative, hence
            // the test for no move yet. The division undoes an index of row * width + column.
            if (!best || value > best->value) best = BotMove{from, CellPos{toIndex / g.width(), toIndex % g.width()}, value};
        }
    }
    return best;
}

int SimBot::evaluate(const CField& field, int from, int to, int color) {
    if (!CBall::isSpecial(color)) return evaluateColor(from, to, color);
    // A special ball joins any colour: judge it by the colour it serves best.
    int best = 0;
    // Stops at kJoker because the caches hold that many colours per position.
    for (int c = 0; c < field.colorCount() && c < CBall::kJoker; ++c) {
        best = std::max(best, evaluateColor(from, to, c));
    }
    return best;
}

int SimBot::evaluateColor(int from, int to, int color) {
    bool line = false;
    // A colour outside the caches' range is worked out in full, without touching them.
    if (color < 0 || color >= CBall::kJoker) {
        AxisPart parts[3];
        for (int axis = 0; axis < 3; ++axis) parts[axis] = axisPart(from, to, color, axis);
        const int total = value(parts, to, line);
        return line ? total : total - brokenPartners(from, color);
    }
    CachedWalk& walk = m_walks[static_cast<size_t>(color * m_positions + to)];
    if (walk.stamp != m_stamp) {
        walk.stamp = m_stamp;
        // kNoPosition equals no index a walk can meet. Using -1 would not do: it is the step off
        // the board, which axisPart() would then take for a free cell.
        for (int axis = 0; axis < 3; ++axis) walk.parts[axis] = axisPart(kNoPosition, to, color, axis);
        walk.total = value(walk.parts, to, walk.line);
    }
    int total = 0;
    if (m_onRay[static_cast<size_t>(to)] == m_rayStamp) {
        // The ball leaves a cell on an axis through the target: that axis
        // sees a free cell where the ball stood.
        const size_t t = static_cast<size_t>(to);
        const unsigned axes = m_rayAxes[t];
        int single = -1;
        for (int axis = 0; axis < 3; ++axis) {
            if (axes == (1u << axis)) single = axis;
        }
        // With a reach of 3, a ball 4 steps away was not looked at and the cached total holds. At
        // 3 steps it was the last cell seen, so its leaving may let the walk go further.
        if (single >= 0 && m_rayDistance[t] > walk.parts[single].reach[m_raySide[t]]) {
            // The walk stopped short of the ball's cell.
            total = walk.total;
            line = walk.line;
        } else {
            AxisPart parts[3] = {walk.parts[0], walk.parts[1], walk.parts[2]};
            for (int axis = 0; axis < 3; ++axis) {
                if (axes & (1u << axis)) parts[axis] = axisPart(from, to, color, axis);
            }
            total = value(parts, to, line);
        }
    } else {
        total = walk.total;
        line = walk.line;
    }
    // A line is worth its full score whatever the ball leaves behind.
    if (line) return total;
    CachedValue& broken = m_broken[static_cast<size_t>(from * CBall::kJoker + color)];
    if (broken.stamp != m_stamp) {
        broken.stamp = m_stamp;
        broken.value = brokenPartners(from, color);
    }
    return total - broken.value;
}

SimBot::AxisPart SimBot::axisPart(int from, int to, int color, int axis) const {
    const int* steps = m_steps.data();
    auto colorAt = [&](int at) { return at < 0 ? -2 : m_colors[static_cast<size_t>(at)]; };
    int same = 0;
    int unclean = m_unclean[static_cast<size_t>(to)];
    int room = 1;
    const Axis& line = kLineAxes[static_cast<size_t>(axis)];
    AxisPart part;
    for (int side = 0; side < 2; ++side) {
        const int d = static_cast<int>(side == 0 ? line.first : line.opposite);
        bool run = true;
        // Each side is walked outwards from the target. run holds while matching balls touch
        // without a gap; after a free cell, another ball ends the walk even if its colour matches.
        for (int at = steps[to * kDirections + d];; at = steps[at * kDirections + d]) {
            // Counted before the cell is judged, so reach includes the cell that stopped the walk.
            ++part.reach[side];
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
            // Room is only compared with kMinLine, so looking further past a gap adds nothing. An
            // unbroken run goes on, since each ball counts towards the line.
            if (room >= 5 && !run) break;
        }
    }
    // The arriving ball is the + 1: one partner on each side gives 3, a line. A single partner
    // with room scores 10, or 16 if one of the two cells is dirty and 22 if both are.
    if (same + 1 >= kMinLine) {
        part.lineBalls = same + 1;
        part.lineUnclean = unclean;
    } else if (room >= kMinLine) {
        // A pair with room to become a line, worth more over dirty cells.
        part.shape = same * (10 + 6 * unclean);
    }
    return part;
}

int SimBot::value(const AxisPart* parts, int to, bool& line) const {
    int lineBalls = 0;
    int lineUnclean = 0;
    int shape = 0;
    for (int axis = 0; axis < 3; ++axis) {
        lineBalls += parts[axis].lineBalls;
        lineUnclean += parts[axis].lineUnclean;
        shape += parts[axis].shape;
    }
    line = lineBalls > 0;
    // Three balls over two dirty cells give 100000 + 3000 + 800 = 103800. Lines on several axes
    // add up, each counting the arriving ball.
    if (line) return kLineBase + lineBalls * kPerLineBall + lineUnclean * kPerCleanedCell;
    // The 2 for a dirty target mainly settles ties, as the smallest pair is worth 10.
    return shape + 2 * m_unclean[static_cast<size_t>(to)];
}

// Moving a ball away from its own partners undoes earlier work. The target is
// always a free cell, so it is never one of them.
int SimBot::brokenPartners(int from, int color) const {
    int broken = 0;
    for (int d = 0; d < kDirections; ++d) {
        const int n = m_steps[static_cast<size_t>(from * kDirections + d)];
        if (n >= 0 && matches(m_colors[static_cast<size_t>(n)], color)) ++broken;
    }
    // Leaving three partners costs 12, more than a plain pair brings in, so such a move ends at
    // -2.
    return 4 * broken;
}
