// Lays a drawn board out as the game's level file: six values, each followed
// by a carriage return and a line feed, then one map character per board
// position in row order. Also checks that the board fits the game screen.
#pragma once

#include <string>
#include <vector>

#include "level_design.h"

namespace LevelGen {

struct LevelFile {
    int rows = 0;
    int width = 0;
    std::string map;  // one character per position, '.' for a hole
    int cells = 0;
    int lockedCells = 0;
    int wornCells = 0;
    int cleanCells = 0;
};

// Chooses the smallest rows and middle-row width that hold the board with
// the screen's centre line where the board expects it. Problems (a cell off
// the board's left edge, too many rows, a tile under the score display...)
// are appended to `problems`.
LevelFile layOut(const Board& board, std::vector<std::string>& problems);

// Checks the tuning numbers and what the level asks of the player.
void checkDesign(const LevelDesign& design, const LevelFile& file, std::vector<std::string>& problems);

// Checks that every cell needing cleaning lies on some possible line and that
// no locked cell is walled in for good by other locked cells, and that every
// cell can be reached from every other.
void checkReach(const Board& board, std::vector<std::string>& problems);

// The bytes of "levels/levelNNN.txt".
std::string levelFileText(const LevelDesign& design, const LevelFile& file);

// Length of row `row` on a board of `rows` rows and middle-row length `width`.
int rowLength(int rows, int width, int row);

}  // namespace LevelGen

namespace LevelGen {

// One level from design to file, as the tool's outputs need it.
struct BuiltLevel {
    LevelDesign design;
    Board board;
    LevelFile file;
};

}  // namespace LevelGen
