// CCurrentGame: the run of levels the player is on. It owns the board of the
// level being played, the spare lives and the score at the last level end,
// decides what follows when a level ends (the next level, a retry, or the end
// of the game) and writes and reads its share of the saved game. It draws
// nothing: the game screen shows it, drives its board and asks the player for
// a name when the game is over.
#pragma once

#include <functional>
#include <memory>

#include "game/rules/field.h"

class CPropertyFile;
class FieldHost;

class CCurrentGame {
public:
    static constexpr int kStartingLives = 3;
    static constexpr int kFirstLevel = 1;
    static constexpr int kLastLevel = 100;
    static constexpr const char* kLevelKey = "game.m_level";
    static constexpr const char* kLivesKey = "game.m_lives";

    // Builds the board of a level in play mode. The game asks for a new one
    // for every level and every retry.
    using BoardBuilder = std::function<std::unique_ptr<CField>(int level)>;

    // The builder the running game uses: the level file through the "main"
    // pack, the board's sounds and effects through host (null: silent), with
    // the undo of the last move on.
    static BoardBuilder playBoards(FieldHost* host);

    CCurrentGame(int startingLevel, BoardBuilder build);

    // What the level-end check did.
    struct LevelEnd {
        bool ended = false;     // the board was replaced
        bool completed = false; // the level was won (the music moves on)
        bool gameOver = false;  // the game ended with this level
        int unplayableLevel = 0; // the level that should follow could not be read (0: none)
    };

    // True when the board's level is over and its statistics panel has been
    // dismissed: the moment to replace the board.
    bool levelEndPending() const;
    // Once per frame after the board's update. When a level has ended this
    // replaces the board (the next level after a win, the same level after a
    // loss, which costs a life) and carries the score over; the caller must
    // drop everything bound to the old board first. A level that should
    // follow but whose board cannot be built ends the game instead.
    LevelEnd checkLevelEnd();

    // The game's keys and then the board's; nothing without a board.
    bool saveGame(CPropertyFile& file) const;
    // Rebuilds the board of the saved level with the saved lives and the
    // saved board. False, with nothing changed, when the file holds no game.
    bool loadGame(const CPropertyFile& file);

    CField* board() const { return m_board.get(); }
    int lives() const { return m_lives; }
    // The lives as the screen shows them: never below 0.
    int shownLives() const { return m_lives < 0 ? 0 : m_lives; }
    int totalScore() const { return m_totalScore; }
    bool isGameOver() const { return m_gameOver; }

    // For tests and tools.
    void setLives(int lives) { m_lives = lives; }

private:
    std::unique_ptr<CField> buildBoard(int level, int score) const;

    BoardBuilder m_build;
    std::unique_ptr<CField> m_board;
    int m_lives = kStartingLives;
    int m_totalScore = 0;
    bool m_gameOver = false;
};
