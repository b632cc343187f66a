// The simulator's player: looks at a resting board and picks one move. It
// prefers a move that makes a line (the longer, and the more cells it cleans,
// the better); otherwise one that lines up balls of a colour over cells that
// still need cleaning, where there is room for a line to grow.
#pragma once

#include <optional>
#include <vector>

#include "game/field.h"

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
    int evaluate(const CField& field, int from, int to, int color) const;
    int evaluateColor(int from, int to, int color) const;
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
