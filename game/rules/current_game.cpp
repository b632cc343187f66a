#include "game/rules/current_game.h"

#include <utility>

#include "app/core/log.h"
#include "files/property_file.h"
#include "game/rules/field_save.h"
#include "game/rules/level_file.h"

CCurrentGame::BoardBuilder CCurrentGame::playBoards(FieldHost* host) {
    return [host](int level) -> std::unique_ptr<CField> {
        // A missing or broken level file has been logged by the loader. No
        // board is built from it: an empty one would win itself.
        const LevelLoadResult loaded = LevelFile::loadLevel(level);
        if (!loaded.ok) return nullptr;
        FieldOptions options;
        options.playMode = true;
        options.host = host;
        auto board = std::make_unique<CField>(loaded.level, level, options);
        board->setUndoEnabled(true);  // a player may take a slip of the hand back
        return board;
    };
}

CCurrentGame::CCurrentGame(int startingLevel, BoardBuilder build) : m_build(std::move(build)) {
    m_board = buildBoard(startingLevel, 0);
}

std::unique_ptr<CField> CCurrentGame::buildBoard(int level, int score) const {
    std::unique_ptr<CField> board = m_build(level);
    if (board) board->setScore(score);
    return board;
}

bool CCurrentGame::levelEndPending() const {
    return m_board && m_board->levelOver() && m_board->state() == CField::Play;
}

CCurrentGame::LevelEnd CCurrentGame::checkLevelEnd() {
    LevelEnd end;
    if (!levelEndPending()) return end;

    int level = m_board->levelNumber();
    end.ended = true;
    end.completed = m_board->levelCompleted();
    m_totalScore = m_board->score() + m_board->statTimeBonus() + m_board->statChainBonus();
    m_board.reset();

    if (end.completed) {
        // There is no level after the last: the game ends and the last level's
        // board stays behind the name dialog.
        if (level >= kLastLevel) {
            m_gameOver = true;
            level = kLastLevel - 1;
        }
        m_board = buildBoard(level + 1, m_totalScore);
        // A next level whose file is missing or damaged ends the game the same
        // way, with the won level's board behind the name dialog; the caller
        // tells the player why.
        if (!m_board) {
            end.unplayableLevel = level + 1;
            m_gameOver = true;
            m_board = buildBoard(level, m_totalScore);
        }
    } else {
        // A lost level is played again from its start with the score reached.
        m_board = buildBoard(level, m_totalScore);
        --m_lives;
        if (m_lives < 0) m_gameOver = true;
        // Its file gone since it was started: nothing is left to play.
        if (!m_board) {
            end.unplayableLevel = level;
            m_gameOver = true;
        }
    }
    end.gameOver = m_gameOver;
    return end;
}

bool CCurrentGame::saveGame(CPropertyFile& file) const {
    if (!m_board) return true;
    file.setInt(kLevelKey, m_board->levelNumber());
    file.setInt(kLivesKey, m_lives);
    FieldSave::save(*m_board, file);
    return true;
}

bool CCurrentGame::loadGame(const CPropertyFile& file) {
    const int level = file.getInt(kLevelKey, -1);
    if (level == -1) return false;
    // A level no board exists for would start a game on an empty board that
    // wins itself level after level: such a file holds no playable game.
    if (level < kFirstLevel || level > kLastLevel) {
        logMessage("saved game: level %d is out of range; the saved game is ignored", level);
        return false;
    }
    // A saved level whose file is missing or damaged now is no game either.
    std::unique_ptr<CField> board = buildBoard(level, 0);
    if (!board) return false;
    m_board = std::move(board);
    m_lives = file.getInt(kLivesKey, kStartingLives);
    return m_board && FieldSave::restore(*m_board, file);
}
