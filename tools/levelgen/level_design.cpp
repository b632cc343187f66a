/*
 * Turns the design text into levels, and levels into boards. parseDesign takes a line at a time,
 * drops the comment and picks a parser by the first word: a bracket opens a new level, a verb adds
 * a drawing step, and other words are read as tuning pairs, both going to the level opened last.
 * drawBoard later runs the steps in order on an empty board, so the order of the drawing lines
 * decides the result.
 */
#include "level_design.h"

#include <cstdlib>
#include <sstream>

namespace LevelGen {
namespace {

// Every position a board can show: nine rows above and below the middle are
// more than the screen holds, so this is a safe universe to draw into.
constexpr int kMaxRowOffset = 9;
// In half cells: 24 reaches x = 400 + 20 * 24 = 880, past the right edge of the 800 pixel screen.
constexpr int kMaxColumnOffset = 24;

std::vector<std::string> splitWords(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> words;
    std::string w;
    while (in >> w) words.push_back(w);
    return words;
}

std::string stripComment(const std::string& line) {
    const auto hash = line.find('#');
    return hash == std::string::npos ? line : line.substr(0, hash);
}

bool parseInt(const std::string& s, int& out) {
    char* end = nullptr;
    const long v = std::strtol(s.c_str(), &end, 10);
    if (end == s.c_str() || *end != '\0') return false;
    out = static_cast<int>(v);
    return true;
}

// Verbs listed here must also have a branch in drawBoard, or their steps would parse and then
// change nothing.
bool isVerb(const std::string& w) {
    return w == "add" || w == "cut" || w == "dirty" || w == "worn" || w == "clean" || w == "lock";
}

// Expects '[' as the first character. For "[12] Star" the bracket closes at index 3, so characters
// 1 and 2 give the number 12 and the trimmed rest the name; a missing name is accepted as empty.
bool parseHeader(const std::string& line, LevelDesign& level, std::string& error) {
    const auto close = line.find(']');
    if (close == std::string::npos || !parseInt(line.substr(1, close - 1), level.number)) {
        error = "a level starts with [number] name";
        return false;
    }
    std::string name = line.substr(close + 1);
    const auto first = name.find_first_not_of(" \t");
    const auto last = name.find_last_not_of(" \t\r");
    level.name = first == std::string::npos ? "" : name.substr(first, last - first + 1);
    return true;
}

// Values that no line names keep -1, which checkDesign reports; ranges are checked there as well.
// Pairs before a bad one are already stored when this fails.
bool parseTuning(const std::vector<std::string>& words, LevelDesign& level, std::string& error) {
    if (words.size() % 2 != 0) {
        error = "tuning values come in pairs: colours N fill N new N joker N";
        return false;
    }
    for (std::size_t i = 0; i < words.size(); i += 2) {
        int v = 0;
        if (!parseInt(words[i + 1], v)) {
            error = "'" + words[i] + "' needs a whole number";
            return false;
        }
        if (words[i] == "colours") level.colours = v;
        else if (words[i] == "fill") level.fillPercent = v;
        else if (words[i] == "new") level.newBallsPercent = v;
        else if (words[i] == "joker") level.jokerPercent = v;
        else {
            error = "unknown tuning value '" + words[i] + "'";
            return false;
        }
    }
    return true;
}

}  // namespace

bool parseDesign(const std::string& text, std::vector<LevelDesign>& levels, std::string& error) {
    std::istringstream in(text);
    std::string raw;
    int lineNo = 0;
    while (std::getline(in, raw)) {
        ++lineNo;
        const std::string line = stripComment(raw);
        const auto words = splitWords(line);
        if (words.empty()) continue;
        std::string why;
        bool ok = true;
        if (words[0][0] == '[') {
            LevelDesign level;
            level.line = lineNo;
            ok = parseHeader(line.substr(line.find('[')), level, why);
            if (ok) levels.push_back(level);
        } else if (levels.empty()) {
            ok = false;
            why = "drawing before the first [number] header";
        } else if (isVerb(words[0])) {
            DrawStep step;
            step.verb = words[0];
            step.line = lineNo;
            ok = parseRegion({words.begin() + 1, words.end()}, step.region, why);
            if (ok) levels.back().steps.push_back(step);
        } else {
            // A misspelt verb ends up here too, so it is reported as a tuning error.
            ok = parseTuning(words, levels.back(), why);
        }
        if (!ok) {
            error = "line " + std::to_string(lineNo) + ": " + why;
            return false;
        }
    }
    return true;
}

Board drawBoard(const LevelDesign& level) {
    Board board;
    for (const DrawStep& step : level.steps) {
        // A copy of the cells as they stood before this step, so "edge" does not see the step's
        // own changes. On a board of hex 2, "cut edge" takes the outer 12 cells and leaves 7;
        // judged against the live board, removals would expose further cells to the same cut.
        CellSet current;
        for (const auto& entry : board) current.insert(entry.first);
        for (int d = -kMaxRowOffset; d <= kMaxRowOffset; ++d) {
            for (int u = -kMaxColumnOffset; u <= kMaxColumnOffset; ++u) {
                if ((u - d) % 2 != 0) continue;
                const HexCell cell{d, u};
                if (!regionContains(step.region, cell, current)) continue;
                const auto found = board.find(cell);
                if (step.verb == "add") {
                    // Cells already on the board keep their state, so adding over worn cells does
                    // not make them dirty.
                    if (found == board.end()) board[cell] = CellState::Dirty;
                } else if (found == board.end()) {
                    continue;
                } else if (step.verb == "cut") {
                    board.erase(found);
                } else if (step.verb == "dirty") {
                    found->second = CellState::Dirty;
                } else if (step.verb == "worn") {
                    found->second = CellState::Worn;
                } else if (step.verb == "clean") {
                    found->second = CellState::Clean;
                } else if (step.verb == "lock") {
                    found->second = CellState::Locked;
                }
            }
        }
    }
    return board;
}

}  // namespace LevelGen
