// Shapes on the hexagon grid, in the words the level design source uses:
// hexagons, rings, triangles, stars, ellipses, diamonds, lattices of holes,
// spokes and edges. A region is a small expression of such terms joined by
// "and", each term optionally negated with "not" and moved with "at d u".
#pragma once

#include <set>
#include <string>
#include <utility>
#include <vector>

namespace LevelGen {

// A grid position in screen-centred coordinates: d is the row offset from the
// middle row (down is positive), u the horizontal offset in half cells from
// the screen's centre line (x = 400 + 20 u). u and d always have equal parity.
struct HexCell {
    int d = 0;
    int u = 0;
    bool operator<(const HexCell& o) const { return d != o.d ? d < o.d : u < o.u; }
    bool operator==(const HexCell& o) const { return d == o.d && u == o.u; }
};

using CellSet = std::set<HexCell>;

// The six neighbours of a cell in screen-centred coordinates.
std::vector<HexCell> neighboursOf(HexCell c);

struct RegionTerm {
    std::string kind;        // "hex", "ring", "tri", ...
    std::vector<double> args;
    int atD = 0;
    int atU = 0;
    bool negated = false;
};

// Terms joined by "and".
struct Region {
    std::vector<RegionTerm> terms;
};

// Parses tokens into a region; on failure returns false and sets `error`.
bool parseRegion(const std::vector<std::string>& tokens, Region& region, std::string& error);

// Whether the cell lies in the region; `current` is the board built so far
// (the "edge" term looks at it).
bool regionContains(const Region& region, HexCell cell, const CellSet& current);

}  // namespace LevelGen
