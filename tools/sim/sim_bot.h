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

class SimBot {
public:
    // nullopt when no ball can move anywhere.
    std::optional<BotMove> chooseMove(const CField& field);

private:
    void readBoard(const CField& field);
    void labelFreeAreas(const CField& field);
    int evaluate(const CField& field, int from, int to, int color);
    int evaluateColor(int from, int to, int color);
    // The value of a ball of the colour arriving at to, with from counted as
    // free; the positions the walks looked at go to visited. A line's value
    // is final (line true); otherwise the caller takes off the partners the
    // ball leaves behind.
    int walkValue(int from, int to, int color, bool& line, std::vector<int>* visited) const;
    int brokenPartners(int from, int to, int color) const;

    // What walkValue() answers for a target and a colour does not depend on
    // which ball comes unless that ball's cell is among the looked-at
    // positions, so it is worked out once per target and colour per move.
    struct CachedWalk {
        int stamp = -1;
        int value = 0;
        bool line = false;
        int visitedBegin = 0;
        int visitedEnd = 0;
    };
    std::vector<CachedWalk> m_walks;  // per target position and colour
    std::vector<CachedWalk> m_broken; // per starting position and colour: value only
    std::vector<int> m_visited;
    int m_stamp = 0;
    void buildSteps(const FieldGeometry& g);

    // The board as plain numbers, read once per move: the evaluation walks
    // these instead of asking the board cell by cell.
    std::vector<int> m_colors;   // per position: ball colour, -1 free, -2 hole
    std::vector<int> m_steps;    // per position and AxisStep: the next position, or -1 off the board
    int m_stepRows = -1;
    int m_stepWidth = -1;
    std::vector<int> m_area;     // per position: free area label or -1
    std::vector<char> m_unclean; // per position: the cell still needs cleaning
};
