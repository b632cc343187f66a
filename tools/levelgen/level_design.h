// The level design source: per level a name, its four tuning numbers and a
// short list of drawing steps ("add hex 4", "cut grid 3", "lock corners 4",
// "worn ring 2 3") that build the board's cells and their starting states.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "hex_region.h"

namespace LevelGen {

// Starting state of a cell, written as the level file's map character.
enum class CellState : char { Dirty = '0', Worn = '1', Clean = '2', Locked = '4' };

struct DrawStep {
    std::string verb;  // add, cut, dirty, worn, clean, lock
    Region region;
    int line = 0;
};

struct LevelDesign {
    int number = 0;
    std::string name;
    int colours = -1;
    int fillPercent = -1;
    int newBallsPercent = -1;
    int jokerPercent = -1;
    std::vector<DrawStep> steps;
    int line = 0;
};

using Board = std::map<HexCell, CellState>;

// Reads the whole design source. Errors name the line; on any error the
// result is false and `levels` holds what was read so far.
bool parseDesign(const std::string& text, std::vector<LevelDesign>& levels, std::string& error);

// Runs the drawing steps of one level.
Board drawBoard(const LevelDesign& level);

}  // namespace LevelGen
