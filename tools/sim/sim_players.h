// The simulator's players, three strengths of one person at the board. Each
// looks at a resting board and picks one move; the weaker two take their
// chance from their own generator, seeded per game, so a game replays exactly
// and the board's own random numbers stay the board's.
//
//   strong  SimBot: every ball to every cell it can reach, the best line or,
//           failing that, the best start of one over cells still to clean.
//   casual  A person who looks at one colour at a time, most balls first,
//           and only at free cells beside balls of that colour: the first
//           colour with a line one move away gets it; with no line in sight it
//           builds the longest run with room to become a line (a line two or
//           three moves away) in the first colour that has one. It does not
//           weigh cells still to clean. One move in eight it moves a ball
//           somewhere without a plan.
//   novice  Takes the first move it sees, in reading order, that makes a line
//           of the moved ball's colour; else it moves a random ball to the
//           reachable free cell nearest another ball of its colour.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/rules/field.h"
#include "sim_bot.h"

enum class BotKind { Strong, Casual, Novice };

// "strong", "casual", "novice"; nullopt for anything else.
std::optional<BotKind> botKindFromName(const std::string& name);
const char* botKindName(BotKind kind);

// What every player reads from a resting board: colours, which cells still
// need cleaning, and the free areas a ball next to them can roll into.
class BoardView {
public:
    // Reads the board; a view that read this board before works out only
    // what the cells that changed since then can have changed.
    void read(const CField& field);
    // -1 free, -2 off the board or a hole, else the ball's colour.
    int colorAt(CellPos cell) const;
    // A ball that may be picked up (resting, not on a locked cell).
    bool movable(CellPos cell) const;
    // A movable ball with a free cell beside it, so somewhere to go.
    bool canMove(CellPos cell) const;
    // Free cells the ball on from can reach, in row order.
    void reachable(CellPos from, std::vector<CellPos>& out) const;
    // The same as positions, ascending.
    void reachablePositions(CellPos from, std::vector<int>& out) const;
    // Whether a cell beside to, other than from, holds a ball that joins the
    // colour in a line.
    bool besideColor(CellPos to, CellPos from, int color) const;
    // Length of the longest run of the colour through to on any axis if the
    // ball on from moved there (from counts as free), and whether that run has
    // room (free cells or matching balls) to reach three.
    int runAfterMove(CellPos from, CellPos to, int color, bool* roomForLine = nullptr) const;
    // The free cells where a ball of some regular colour would stand in a
    // line with the board as it is, ascending, and per cell one bit per such
    // colour. Moving a ball there can only shorten a run (its own cell falls
    // free), so a move to any other cell makes no line.
    void lineChances(std::vector<int>& cells, std::vector<uint32_t>& colors) const;
    // The free cells with a ball beside them, ascending, and per cell one bit
    // per regular colour such a ball joins (all of them for a special ball).
    void besideChances(std::vector<int>& cells, std::vector<uint32_t>& colors) const;
    // The free areas beside the ball on from: its reachable cells are theirs.
    void areasBeside(CellPos from, std::vector<int>& areas) const;
    int areaOf(int position) const { return m_areas.label[static_cast<size_t>(position)]; }
    CellPos cellOf(int position) const;
    const CField& field() const { return *m_field; }
    // By position (at()) of a cell of the board, without the cell test.
    int at(CellPos cell) const;
    int colorAtPosition(int position) const { return m_colors[static_cast<size_t>(position)]; }
    bool canMoveAt(int position) const;
    // at() of each of the board's cells(), in the same order.
    const std::vector<int>& cellPositions() const { return m_cellPositions; }

private:
    // The colours that would stand in a line on the free position t along
    // one of kLineAxes.
    uint32_t chancesAt(int t, int axisIndex) const;
    void refreshChances(int t, int axisIndex);
    void refreshChancesOnce(int t, int axisIndex);
    bool movableAt(int position) const;
    // After position p changed: p itself and, on each side, the first free
    // cell past the balls that follow it are the only cells whose chances
    // can have changed, because a cell's chances along an axis read only the
    // balls in an unbroken stretch beside it and the cell just past them; and
    // for those cells only along the axis that leads to p. Past two balls
    // nothing changes either: two balls on one side already settle the
    // answer (both special, or one of them naming a colour whose run they
    // already carry to three or break).
    void refreshChancesAround(int p);
    const CField* m_field = nullptr;
    // Per position, as the strong bot reads the board: colours (-2 where no
    // cell is), the grid's steps and the free areas.
    std::vector<int> m_colors;
    std::vector<int> m_steps;
    int m_stepRows = -1;
    int m_stepWidth = -1;
    FreeAreas m_areas;
    // Per position, how many free cells are beside it.
    std::vector<int> m_freeAround;
    // The board's cells as positions, in its row order.
    std::vector<int> m_cellPositions;
    // Per position, lineChances()' colour bits (0 where no line can stand),
    // kept from one read to the next, and the positions that read changed.
    std::vector<uint32_t> m_chances;
    std::vector<uint32_t> m_axisChances;  // three per position, one per axis
    // One bit per position, set where m_chances is not 0.
    std::vector<uint64_t> m_chanceWords;
    std::vector<int> m_changed;
    // Where in the board's list of colour changes this view stopped reading.
    unsigned m_readSerial = 0;
    unsigned m_readRound = 0;
    size_t m_readChanges = 0;
    // Per position and axis, the read that last worked its chances out.
    std::vector<int> m_refreshed;
    int m_refreshRound = 0;
    mutable std::vector<int> m_areasNear;
    mutable std::vector<int> m_cellsNear;
};

// A small generator of the player's own: the same numbers on every platform.
class PlayerRandom {
public:
    explicit PlayerRandom(uint32_t seed) : m_state(seed * 2654435761u + 1u) {}
    int below(int n);

private:
    uint32_t m_state;
};

class SimPlayer {
public:
    virtual ~SimPlayer() = default;
    // nullopt when no ball can move anywhere.
    virtual std::optional<BotMove> chooseMove(const CField& field) = 0;
};

std::unique_ptr<SimPlayer> makePlayer(BotKind kind, unsigned int seed);

class CasualPlayer : public SimPlayer {
public:
    static constexpr int kUnplannedOneIn = 8;
    explicit CasualPlayer(unsigned int seed) : m_random(seed) {}
    std::optional<BotMove> chooseMove(const CField& field) override;

private:
    BoardView m_view;
    PlayerRandom m_random;
    // Per free cell, ascending: where a run of a colour can start (a ball of
    // it beside) and where a line can stand.
    std::vector<int> m_besideCells;
    std::vector<uint32_t> m_besideColors;
    std::vector<int> m_lineCells;
    std::vector<uint32_t> m_lineColors;
    std::vector<int> m_areas;
};

class NovicePlayer : public SimPlayer {
public:
    explicit NovicePlayer(unsigned int seed) : m_random(seed) {}
    std::optional<BotMove> chooseMove(const CField& field) override;

private:
    BoardView m_view;
    PlayerRandom m_random;
    // Per position, the cell's centre on the board, and the squared
    // distance of two cells beside each other as the choice measures it.
    void measureCentres(const CField& field);
    const CField* m_centresOf = nullptr;
    std::vector<Vec4> m_centres;
    long long m_nearest = 0;
    // Scratch of one choice, kept so a move allocates nothing.
    std::vector<CellPos> m_movers;
    std::vector<int> m_targets;
    std::vector<int> m_chanceCells;
    std::vector<uint32_t> m_chanceColors;
    // Per regular colour, and last for a special ball (any colour), the
    // chance cells for it, and the move they were picked out for.
    static constexpr size_t kAnyColorList = CBall::kMaskColors;
    std::vector<int> m_chancesFor[kAnyColorList + 1];
    long long m_chancesForMove[kAnyColorList + 1] = {};
    long long m_move = 0;
    std::vector<int> m_areas;
    std::vector<Vec4> m_kin;
};
