#include "level_file.h"

#include <algorithm>
#include <cstdlib>

#include "screen_layout.h"

namespace LevelGen {
namespace {

// The board puts position (row, col) at x = 40 + 20 |d| + 40 col, so the
// screen's centre line x = 400 is u = 0 when u = |d| + 2 col - 18.
constexpr int kCentreColumnOffset = 18;

int columnOf(HexCell c) { return (c.u + kCentreColumnOffset - std::abs(c.d)) / 2; }

// Smallest row count whose middle row (rows div 2) leaves room for the
// board's rows above and below it.
int rowsFor(int minD, int maxD) {
    for (int rows = 1; rows <= ScreenLayout::kMaxRows; ++rows) {
        const int mid = rows / 2;
        if (-minD <= mid && maxD <= rows - 1 - mid) return rows;
    }
    return 0;
}

std::string describe(HexCell c) {
    return "cell at row offset " + std::to_string(c.d) + ", column offset " + std::to_string(c.u);
}

// The three line axes as one step each, in screen-centred coordinates.
constexpr HexCell kAxisSteps[3] = {{0, 2}, {1, 1}, {1, -1}};

HexCell offset(HexCell c, HexCell step, int times) { return {c.d + step.d * times, c.u + step.u * times}; }

// Whether some run of three cells along an axis holds `cell` and two cells
// that pass `usable`.
template <typename Usable>
bool inSomeLine(HexCell cell, Usable usable) {
    for (const HexCell& step : kAxisSteps) {
        for (int first = -2; first <= 0; ++first) {
            bool all = true;
            for (int k = first; k <= first + 2 && all; ++k) {
                if (k != 0) all = usable(offset(cell, step, k));
            }
            if (all) return true;
        }
    }
    return false;
}

// A cell that no line can ever cross can only be cleaned by a lucky blast,
// and a locked ball walled in by other locked balls of other colours may
// never be freed; either could make a level unwinnable. Locked cells are
// freed in waves: one whose line needs only free cells or cells freed in an
// earlier wave can be freed too.
void checkLineReach(const Board& board, std::vector<std::string>& problems) {
    const auto isCell = [&board](HexCell c) { return board.count(c) > 0; };
    CellSet freed;
    for (const auto& entry : board) {
        if (entry.second != CellState::Locked) freed.insert(entry.first);
    }
    for (bool grew = true; grew;) {
        grew = false;
        for (const auto& entry : board) {
            if (freed.count(entry.first)) continue;
            if (inSomeLine(entry.first, [&freed](HexCell c) { return freed.count(c) > 0; })) {
                freed.insert(entry.first);
                grew = true;
            }
        }
    }
    for (const auto& entry : board) {
        if (entry.second == CellState::Clean) continue;
        if (!inSomeLine(entry.first, isCell)) {
            problems.push_back(describe(entry.first) + " needs cleaning but no line can cross it");
        } else if (!freed.count(entry.first)) {
            problems.push_back(describe(entry.first) + " is locked in by other locked cells");
        }
    }
}

// Balls roll only from cell to neighbouring cell, so a board in pieces would
// strand balls; islands must be joined by at least one bridge.
void checkConnected(const Board& board, std::vector<std::string>& problems) {
    if (board.empty()) return;
    CellSet reached{board.begin()->first};
    std::vector<HexCell> todo{board.begin()->first};
    while (!todo.empty()) {
        const HexCell c = todo.back();
        todo.pop_back();
        for (const HexCell& n : neighboursOf(c)) {
            if (board.count(n) && reached.insert(n).second) todo.push_back(n);
        }
    }
    if (reached.size() != board.size()) {
        problems.push_back("the board is in pieces: " + std::to_string(board.size() - reached.size()) +
                           " cells cannot be reached from the others");
    }
}

}  // namespace

int rowLength(int rows, int width, int row) { return FieldGeometry(rows, width).rowLength(row); }

LevelFile layOut(const Board& board, std::vector<std::string>& problems) {
    LevelFile file;
    if (board.empty()) {
        problems.push_back("the board has no cells");
        return file;
    }
    int minD = 0, maxD = 0, width = 1;
    for (const auto& entry : board) {
        const HexCell c = entry.first;
        minD = std::min(minD, c.d);
        maxD = std::max(maxD, c.d);
        if (columnOf(c) < 0) problems.push_back(describe(c) + " lies left of the board's slanted edge");
        width = std::max(width, std::abs(c.d) + columnOf(c) + 1);
    }
    file.rows = rowsFor(minD, maxD);
    if (file.rows == 0) {
        problems.push_back("more rows than the screen holds");
        return file;
    }
    const int mid = file.rows / 2;
    file.width = std::max(width, std::max(mid, file.rows - 1 - mid) + 1);
    if (file.width > ScreenLayout::kMaxWidth) problems.push_back("middle row longer than the screen holds");

    for (int row = 0; row < file.rows; ++row) {
        const int d = row - mid;
        for (int col = 0; col < rowLength(file.rows, file.width, row); ++col) {
            const HexCell c{d, std::abs(d) + 2 * col - kCentreColumnOffset};
            const auto found = board.find(c);
            if (found == board.end()) {
                file.map += '.';
                continue;
            }
            file.map += static_cast<char>(found->second);
            ++file.cells;
            if (found->second == CellState::Locked) ++file.lockedCells;
            if (found->second == CellState::Worn) ++file.wornCells;
            if (found->second == CellState::Clean) ++file.cleanCells;
            const char* clash = ScreenLayout::placementProblem(ScreenLayout::cellCentre(file.rows, file.width, row, col));
            if (clash) problems.push_back(describe(c) + " is under the " + clash);
        }
    }
    return file;
}

void checkDesign(const LevelDesign& design, const LevelFile& file, std::vector<std::string>& problems) {
    // Colours 13 to 15 are the special balls; a level has at most 13 regular ones.
    if (design.colours < 1 || design.colours > 13) problems.push_back("colours must be 1 to 13");
    const auto percent = [&problems](int v, const char* what) {
        if (v < 0 || v > 100) problems.push_back(std::string(what) + " must be a percentage");
    };
    percent(design.fillPercent, "fill");
    percent(design.newBallsPercent, "new");
    percent(design.jokerPercent, "joker");
    if (file.cells > 0 && file.cleanCells == file.cells) problems.push_back("no cell needs cleaning");
    if (file.lockedCells >= file.cells && file.cells > 0) problems.push_back("every cell is locked");
}

void checkReach(const Board& board, std::vector<std::string>& problems) {
    checkLineReach(board, problems);
    checkConnected(board, problems);
}

std::string levelFileText(const LevelDesign& design, const LevelFile& file) {
    std::string text;
    for (int v : {design.colours, design.fillPercent, design.newBallsPercent, design.jokerPercent, file.rows,
                  file.width}) {
        text += std::to_string(v) + "\r\n";
    }
    return text + file.map;
}

}  // namespace LevelGen
