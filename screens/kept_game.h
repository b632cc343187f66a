// CKeptGame: what the main menu needs of a game screen. The menu keeps an
// unfinished game, offers it for continuation, writes it into the saved game
// at exit and reads it back at start-up; the game screen implements this.
#pragma once

#include <functional>
#include <memory>

#include "app/screen.h"

class CPropertyFile;
class CScoreTable;

class CKeptGame : public CScreen {
public:
    // The board's level and score, shown by the continue dialog.
    virtual int boardLevel() const = 0;
    virtual int boardScore() const = 0;
    // The last life is gone; the menu then lets the game go.
    virtual bool isGameOver() const = 0;
    // A game over whose score entered the table: the menu shows the table.
    virtual bool showScoreTable() const = 0;
    // Adds the game's keys (its own and the board's) to the saved game.
    virtual void saveGame(CPropertyFile& file) = 0;
    // Rebuilds the game from the saved game; false leaves nothing worth keeping.
    virtual bool loadGame(const CPropertyFile& file) = 0;
};

// Makes the game screen for a new game at level (1 to 100) that enters its
// final score into the table.
using GameScreenFactory = std::function<std::unique_ptr<CKeptGame>(int level, CScoreTable& table)>;
