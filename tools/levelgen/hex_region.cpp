/*
 * Parses region expressions and tests cells against them. parseRegion checks the words against
 * termTable, which fixes how many numbers a shape takes, and regionContains then asks termContains
 * about the terms in turn. termContains reads its arguments by index with no check of its own, so
 * it relies on terms built by the parser. A new shape needs both a table entry and a branch in
 * termContains.
 */
#include "hex_region.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>

namespace LevelGen {
namespace {

// Cube coordinates relative to a centre: q along the rows, r down the rows,
// s = -q - r. Hexagon distance is the largest of the three magnitudes.
struct Cube {
    int q, r, s;
};

// The halving is exact only when dd and du have equal parity: row 1, offset 3 gives q = 1, r = 1,
// s = -2, a distance of 2. Shapes that may be centred between cells therefore work from dd and du
// instead.
Cube cubeOf(int dd, int du) {
    const int q = (du - dd) / 2;
    return {q, dd, -q - dd};
}

int hexDistance(const Cube& c) {
    return std::max({std::abs(c.q), std::abs(c.r), std::abs(c.s)});
}

// The % operator keeps the sign of v, so -4 % 3 is -1; adding n gives 2 and lets patterns run on
// unbroken through the centre.
int positiveMod(int v, int n) {
    const int m = v % n;
    return m < 0 ? m + n : m;
}

constexpr double kFuzz = 1e-9;

struct TermInfo {
    int argCount;
    bool needsLatticeCentre;  // centre must be a grid point (same parity)
};

const std::map<std::string, TermInfo>& termTable() {
    static const std::map<std::string, TermInfo> table = {
        {"all", {0, false}},      {"hex", {1, true}},      {"ring", {2, true}},
        {"tri", {1, true}},       {"trid", {1, true}},     {"star", {1, true}},
        {"ellipse", {2, false}},  {"diamond", {2, false}}, {"rect", {2, false}},
        {"rows", {2, false}},     {"cols", {2, false}},    {"grid", {1, true}},
        {"stripe3", {1, true}},   {"spokes", {0, true}},   {"axis", {1, true}},
        {"corners", {1, true}},   {"edge", {0, false}},    {"evenrows", {0, false}},
        {"left", {0, false}},     {"right", {0, false}},   {"top", {0, false}},
        {"bottom", {0, false}},   {"cell", {0, true}},
    };
    return table;
}

bool termContains(const RegionTerm& t, HexCell cell, const CellSet& current) {
    const int dd = cell.d - t.atD;
    const int du = cell.u - t.atU;
    const Cube c = cubeOf(dd, du);
    const auto arg = [&t](std::size_t i) { return t.args[i]; };
    const std::string& k = t.kind;
    if (k == "all") return true;
    if (k == "cell") return dd == 0 && du == 0;
    if (k == "hex") return hexDistance(c) <= arg(0);
    if (k == "ring") return hexDistance(c) >= arg(0) && hexDistance(c) <= arg(1);
    // A triangle pointing up: its apex 2k rows above the centre, its flat
    // base k rows below; "trid" points down.
    if (k == "tri") return c.q <= arg(0) && c.r <= arg(0) && c.s <= arg(0);
    if (k == "trid") return -c.q <= arg(0) && -c.r <= arg(0) && -c.s <= arg(0);
    if (k == "star") {
        // The union of both triangles: star 1 is the 7 cells of hex 1 plus six tips, 13 in all.
        const bool up = c.q <= arg(0) && c.r <= arg(0) && c.s <= arg(0);
        const bool down = -c.q <= arg(0) && -c.r <= arg(0) && -c.s <= arg(0);
        return up || down;
    }
    // Pixel-space shapes: a in cell widths (40 px), b in rows.
    const double x = du / 2.0;
    const double y = dd;
    if (k == "ellipse") return (x / arg(0)) * (x / arg(0)) + (y / arg(1)) * (y / arg(1)) <= 1.0 + kFuzz;
    if (k == "diamond") return std::fabs(x) / arg(0) + std::fabs(y) / arg(1) <= 1.0 + kFuzz;
    if (k == "rect") return std::fabs(x) <= arg(0) + kFuzz && std::fabs(y) <= arg(1) + kFuzz;
    if (k == "rows") return dd >= arg(0) && dd <= arg(1);
    if (k == "cols") return du >= arg(0) && du <= arg(1);
    if (k == "grid") {
        const int n = static_cast<int>(arg(0));
        return positiveMod(c.q, n) == 0 && positiveMod(c.r, n) == 0;
    }
    // A step to any neighbour changes q - r by 1 or 2 either way, never by a multiple of 3, so no
    // two touching cells give the same remainder. Arguments 0, 1 and 2 pick the three sets.
    if (k == "stripe3") return positiveMod(c.q - c.r, 3) == static_cast<int>(arg(0));
    if (k == "spokes") return c.q == 0 || c.r == 0 || c.s == 0;
    if (k == "axis") {
        const int a = static_cast<int>(arg(0));
        // 0 is the row through the centre, 1 the diagonal falling to the right, any other value
        // the one falling to the left.
        return a == 0 ? c.r == 0 : a == 1 ? c.q == 0 : c.s == 0;
    }
    if (k == "corners") {
        const int n = static_cast<int>(arg(0));
        return hexDistance(c) == n && (c.q == 0 || c.r == 0 || c.s == 0);
    }
    if (k == "edge") {
        // Looks at the cell itself, not its offset from the centre, so "at" does not move this
        // term.
        if (!current.count(cell)) return false;
        for (const HexCell& n : neighboursOf(cell)) {
            if (!current.count(n)) return true;
        }
        return false;
    }
    if (k == "evenrows") return positiveMod(dd, 2) == 0;
    if (k == "left") return du < 0;
    if (k == "right") return du > 0;
    if (k == "top") return dd < 0;
    if (k == "bottom") return dd > 0;
    return false;
}

bool parseNumber(const std::string& s, double& out) {
    char* end = nullptr;
    out = std::strtod(s.c_str(), &end);
    return end != s.c_str() && *end == '\0';
}

}  // namespace

std::vector<HexCell> neighboursOf(HexCell c) {
    return {{c.d, c.u - 2}, {c.d, c.u + 2}, {c.d - 1, c.u - 1},
            {c.d - 1, c.u + 1}, {c.d + 1, c.u - 1}, {c.d + 1, c.u + 1}};
}

// Reads terms left to right: "hex 4 and not grid 3 at 1 1" becomes hex with 4, then a negated grid
// with 3 shifted by one row and one half cell. After a failure the region may still hold the terms
// already read.
bool parseRegion(const std::vector<std::string>& tokens, Region& region, std::string& error) {
    region.terms.clear();
    std::size_t i = 0;
    while (i < tokens.size()) {
        RegionTerm term;
        if (tokens[i] == "not") {
            term.negated = true;
            ++i;
        }
        if (i >= tokens.size()) {
            error = "region ends after 'not'";
            return false;
        }
        term.kind = tokens[i++];
        const auto info = termTable().find(term.kind);
        if (info == termTable().end()) {
            error = "unknown shape '" + term.kind + "'";
            return false;
        }
        for (int a = 0; a < info->second.argCount; ++a) {
            double v = 0;
            if (i >= tokens.size() || !parseNumber(tokens[i], v)) {
                error = "'" + term.kind + "' needs " + std::to_string(info->second.argCount) + " numbers";
                return false;
            }
            term.args.push_back(v);
            ++i;
        }
        if (i < tokens.size() && tokens[i] == "at") {
            double d = 0, u = 0;
            if (i + 2 >= tokens.size() || !parseNumber(tokens[i + 1], d) || !parseNumber(tokens[i + 2], u)) {
                error = "'at' needs a row and a column offset";
                return false;
            }
            term.atD = static_cast<int>(d);
            term.atU = static_cast<int>(u);
            i += 3;
            // Runs on the truncated offsets: 1 and 3 pass, while 1 and 2 would put the centre
            // between cells, where cubeOf cannot divide evenly.
            if (info->second.needsLatticeCentre && std::abs(term.atD - term.atU) % 2 != 0) {
                error = "'" + term.kind + "' must be centred on a cell: row and column offsets need equal parity";
                return false;
            }
        }
        // The spacing becomes an int divisor in termContains, so 0.5 would turn into a division by
        // zero.
        if ((term.kind == "grid") && term.args[0] < 1) {
            error = "grid spacing must be at least 1";
            return false;
        }
        region.terms.push_back(term);
        if (i < tokens.size()) {
            if (tokens[i] != "and") {
                error = "expected 'and' before '" + tokens[i] + "'";
                return false;
            }
            ++i;
            if (i >= tokens.size()) {
                error = "region ends after 'and'";
                return false;
            }
        }
    }
    if (region.terms.empty()) {
        error = "missing region";
        return false;
    }
    return true;
}

bool regionContains(const Region& region, HexCell cell, const CellSet& current) {
    for (const RegionTerm& t : region.terms) {
        // A plain term fails when the cell is outside it, a negated one when the cell is inside.
        // With no terms every cell would pass; parseRegion refuses such a region.
        if (termContains(t, cell, current) == t.negated) return false;
    }
    return true;
}

}  // namespace LevelGen
