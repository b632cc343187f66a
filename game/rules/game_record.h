// Recording a game so that it can be played again exactly: a board's level,
// its random seed and every call by which the player and the frame loop drove
// it, in a small text file. A board built for play reports to the recorder
// that is active when it is built; CGameReplay (game_replay.h) reads the file
// back and drives a board the same way.
//
// The file, one item per line ('#' starts a comment line):
//   velmora-replay 1
//   board LEVEL SEED                 a new board of level LEVEL seeded with SEED
//   level COLORS FILL NEW JOKERS ROWS WIDTH MAPHEX   the level it was built from
//   score N                          the score carried in from earlier levels
//   steps T T p T p ...              board updates of T ms; p: path preview
//   pointer X Y                      where the following previews point
//   pick ROW COL | move ROW COL | clear | click X Y | undo    the player's calls
//   restored                         the board was replaced by a saved game
//   end SCORE OUTCOME                the board's last state: total score with
//   balls C C ...                    its bonuses, won/lost/unfinished, ball
//   cells S S ...                    colour per position, state per cell
#pragma once

#include <cstdio>
#include <string>
#include <vector>

struct LevelDescription;
class CField;

class CGameRecorder {
public:
    static constexpr int kFormatVersion = 1;
    static constexpr const char* kMagic = "velmora-replay";

    // Opens path for writing; ok() says whether that worked.
    explicit CGameRecorder(const std::string& path);
    ~CGameRecorder();
    CGameRecorder(const CGameRecorder&) = delete;
    CGameRecorder& operator=(const CGameRecorder&) = delete;

    bool ok() const { return m_file != nullptr; }

    // The recorder boards built for play report to; nullptr: none.
    static CGameRecorder* active();
    static void setActive(CGameRecorder* recorder);

    // Called by the board. A new board closes the one before it; calls from
    // any other board than the latest are ignored.
    void boardStarted(const CField& board, const LevelDescription& level, unsigned int seed);
    void boardEnded(const CField& board);
    void scoreSet(const CField& board, int score);
    void step(const CField& board, float dtMs);
    void preview(const CField& board, int x, int y);
    void pickUp(const CField& board, int row, int col);
    void move(const CField& board, int row, int col);
    void clearSelection(const CField& board);
    void undo(const CField& board);
    void click(const CField& board, int x, int y);
    void restored(const CField& board);

private:
    void token(const std::string& text);
    void line(const std::string& text);
    void event(const CField& board, const std::string& text);
    void flushSteps();
    void writeEnd(const CField& board);

    std::FILE* m_file = nullptr;
    const CField* m_board = nullptr;
    std::vector<std::string> m_steps;
    bool m_havePointer = false;
    int m_pointerX = 0;
    int m_pointerY = 0;
};

namespace GameRecord {
// The board's result as the recorder writes it and the replay compares it.
const char* outcomeName(const CField& board);
// The total a board's score gives, with its time and chain bonuses.
int totalScore(const CField& board);
// "0 3 -1 ..." and the like, for the end lines.
std::string joinNumbers(const std::vector<int>& numbers);
// The map as hexadecimal and back; false for text that is not hexadecimal.
std::string hexOf(const std::string& bytes);
bool bytesOfHex(const std::string& hex, std::string& out);
}  // namespace GameRecord
