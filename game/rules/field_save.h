// The board's share of the saved game: the "field." keys of the saved-game
// property file. Ball colours, cell states and previews are texts of numbers,
// each followed by one space; the score and the statistics are integers.
#pragma once

#include <string>
#include <vector>

#include "game/rules/field.h"

class CPropertyFile;

namespace FieldSave {

// Writes the three texts, then "field.score", then the six statistics.
void writeSnapshot(const FieldSnapshot& saved, CPropertyFile& file);

// Reads what writeSnapshot wrote. False when "field.field" or
// "field.cellBacks" is missing or empty. A token that is not a number reads
// as no ball, or as a state no cell has (the board makes that cell clean);
// previews are read up to a group cut short or not made of numbers.
bool readSnapshot(const CPropertyFile& file, FieldSnapshot& saved);

// The keys writeSnapshot writes, and whether one holds a text of numbers
// (the board, the cells, the previews) rather than a single integer.
const std::vector<std::string>& keys();
bool holdsNumberText(const std::string& key);

void save(const CField& field, CPropertyFile& file);
// Replaces the freshly built board with the saved one; false, with the board
// left as built, when the file holds no board.
bool restore(CField& field, const CPropertyFile& file);

}  // namespace FieldSave
