// The simulator's player: looks at a resting board and picks one move. It
// prefers a move that makes a line (the longer, and the more cells it cleans,
// the better); otherwise one that lines up balls of a colour over cells that
// still need cleaning, where there is room for a line to grow.
#pragma once

#include <optional>
#include <vector>

#include "game/rules/field.h"

struct BotMove {
    CellPos from;
    CellPos to;
    int value = 0;
};

// Per position and AxisStep (as an int, six per position): the next position
// of the board's grid, or -1 off it. Holes are positions too. Left alone when
// it already fits the geometry's size.
void buildStepTable(const FieldGeometry& g, std::vector<int>& steps, int& rows, int& width);

// Free cells split into areas a ball can roll through, read from a board as
// plain numbers: per position its area label or -1, and per area its cells'
// positions in ascending order (the board's row order).
struct FreeAreas {
    std::vector<int> label;
    // colors: per position -1 free, else taken or not a cell.
    void find(const CField& field, const std::vector<int>& colors, const std::vector<int>& steps);
    // The areas after the positions in changed took the colours now in
    // colors, worked out from the areas before one cell at a time: a cell
    // freed beside two or more areas joins them (the smaller ones take the
    // largest one's label), and a cell taken whose free neighbours fall into
    // separate arcs around it is searched from each arc at once, so the work
    // is about the size of the pieces cut off, not of the board. Labels may
    // differ from find()'s, but the same cells share one.
    void update(const std::vector<int>& colors, const std::vector<int>& steps, const std::vector<int>& changed);
    // The free cells of the given areas, ascending.
    void cellsOf(const std::vector<int>& areas, std::vector<int>& out) const;

private:
    // Each area's cells are listed only when first asked for: a bot that
    // finds its move by the labels alone never needs them.
    void list() const;
    int newLabel();
    // Gives every cell of area from, reached from start, the label to.
    void relabel(int start, int from, int to, const std::vector<int>& steps);
    // Labels start and every position reachable from it through positions
    // joins() accepts with area; answers how many it labelled.
    template <typename Joins>
    int flood(int start, int area, const std::vector<int>& steps, Joins joins);
    // Position p, taken from area, left its free neighbours in separate arcs;
    // seeds holds one cell of each arc.
    void split(int area, const int* seeds, int arcs, const std::vector<int>& steps);
    size_t m_count = 0;
    std::vector<int> m_size;   // per label, its cells; 0 for a label not in use
    std::vector<int> m_spare;  // labels not in use, handed out again first
    std::vector<int> m_stack;
    // split()'s searches: per position the search that reached it, as
    // m_round * kSearches + search (older rounds read as unseen), and the
    // cells they reached in the order reached.
    static constexpr int kSearches = 3;  // a ring of six splits into at most three arcs
    std::vector<int> m_seen;
    int m_round = 0;
    std::vector<int> m_queue;
    mutable std::vector<std::vector<int>> m_cells;
    mutable bool m_listed = false;
};

class SimBot {
public:
    // nullopt when no ball can move anywhere.
    std::optional<BotMove> chooseMove(const CField& field);

private:
    void readBoard(const CField& field);
    // Marks every position whose walks along the axes can pass over from.
    void markRaysThrough(int from);
    int evaluate(const CField& field, int from, int to, int color);
    int evaluateColor(int from, int to, int color);

    // What a ball of the colour arriving at to makes along one axis, with
    // from counted as free: the balls and dirty cells of a line, or else the
    // worth of a pair with room to become one. The axes add up (value()).
    struct AxisPart {
        int lineBalls = 0;
        int lineUnclean = 0;
        int shape = 0;
        // How many positions the walk looked at towards the axis's first and
        // its opposite step: a ball further away than that changes nothing.
        int reach[2] = {0, 0};
    };
    AxisPart axisPart(int from, int to, int color, int axis) const;
    int value(const AxisPart* parts, int to, bool& line) const;
    int brokenPartners(int from, int color) const;

    // A target's parts for a colour do not depend on which ball comes, except
    // along the one axis the ball's own cell lies on, and there only if the
    // walk reached that cell; so they are worked out once per target and
    // colour per move and only such an axis is walked again.
    struct CachedWalk {
        int stamp = -1;
        bool line = false;
        int total = 0;  // value() of the parts
        AxisPart parts[3];
    };
    std::vector<CachedWalk> m_walks;   // per colour and target position
    struct CachedValue {
        int stamp = -1;
        int value = 0;
    };
    std::vector<CachedValue> m_broken; // per starting position and colour
    int m_stamp = 0;
    int m_positions = 0;

    // The board as plain numbers, read once per move: the evaluation walks
    // these instead of asking the board cell by cell.
    std::vector<int> m_colors;   // per position: ball colour, -1 free, -2 hole
    std::vector<int> m_steps;    // per position and AxisStep: the next position, or -1 off the board
    int m_stepRows = -1;
    int m_stepWidth = -1;
    FreeAreas m_areas;
    std::vector<char> m_unclean; // per position: the cell still needs cleaning
    // A walk from a target only looks along the three axes through it, so a
    // ball off those axes never changes what the walk saw. m_back is the step
    // table run backwards; m_onRay holds m_rayStamp where the ball being
    // weighed lies on some axis through the position, m_rayAxes which axes
    // (one bit each); for a single axis, m_raySide says whether the ball lies
    // towards its first step (0) or the opposite one (1), m_rayDistance how
    // many steps away.
    std::vector<int> m_back;
    std::vector<int> m_onRay;
    std::vector<unsigned char> m_rayAxes;
    std::vector<unsigned char> m_raySide;
    std::vector<int> m_rayDistance;
    int m_rayStamp = 0;
    std::vector<int> m_targets;
};
