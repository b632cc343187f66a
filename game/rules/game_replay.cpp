/*
 * Turns the text of a recording into boards with their lists of calls, and drives new boards with
 * them. load reads the file into memory and hands it to parse, which feeds a Parser line by line;
 * the Parser remembers which lines it has seen and refuses one that comes out of order. The result
 * is handed over only when the whole text has passed. play then builds a field from one parsed
 * board and makes its calls in the stored order, and compareWithRecording sets the field's final
 * state against the recorded one.
 */
#include "game/rules/game_replay.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "game/rules/field.h"
#include "game/rules/game_record.h"

namespace {

// Far beyond any real recording, small enough that a hostile file cannot
// make the reader hold more than a few hundred megabytes.
constexpr long kMaxFileBytes = 64L * 1024 * 1024;
constexpr size_t kMaxMapBytes = 64 * 1024;
constexpr long long kMaxCoordinate = 1000000;
constexpr long long kMaxLevelNumber = 1000000;
// No frame of the game is longer than a few hundred milliseconds.
constexpr double kMaxStepMs = 60000.0;

// The whole word must be a number within min and max; out changes only on success.
bool readInt(const std::string& word, long long min, long long max, long long& out) {
    if (word.empty()) return false;
    errno = 0;
    char* end = nullptr;
    const long long value = std::strtoll(word.c_str(), &end, 10);
    // A number too large for long long sets errno, which is why it is cleared before the call. For
    // "12x" the end pointer stops at the x, so the word is refused rather than read as 12.
    if (errno != 0 || *end != '\0' || value < min || value > max) return false;
    out = value;
    return true;
}

bool readStep(const std::string& word, float& out) {
    if (word.empty()) return false;
    char* end = nullptr;
    const double value = std::strtod(word.c_str(), &end);
    // strtod also accepts "inf" and "nan". The range tests alone would let nan through, since
    // every comparison with it is false.
    if (*end != '\0' || !std::isfinite(value) || value < 0.0 || value > kMaxStepMs) return false;
    out = static_cast<float>(value);
    return true;
}

// Reads the recording as a small state machine that fills m_out. The flags m_sawLevel and
// m_havePointer describe the last board in the list and start again with each board line.
class Parser {
public:
    explicit Parser(GameReplay& out) : m_out(out) {}

    bool line(int number, const std::string& text, std::string& error) {
        std::istringstream in(text);
        std::vector<std::string> words;
        for (std::string word; in >> word;) words.push_back(word);
        // Blank and comment lines change no state, so they may stand anywhere, even above the
        // first line.
        if (words.empty() || words[0][0] == '#') return true;
        std::string problem = handle(words);
        if (problem.empty()) return true;
        error = "line " + std::to_string(number) + ": " + problem;
        return false;
    }

    // Checks what only the end of the text can show. Earlier boards were checked for their level
    // line when the next board began, so just the last one is left to test here.
    std::string finish() const {
        if (!m_sawMagic) return "not a recorded game (no first line)";
        if (m_out.boards.empty()) return "no board in the recording";
        if (!m_sawLevel) return "board without its level line";
        return {};
    }

private:
    // Returns the problem, or an empty text when the line was taken. The order of the tests is the
    // grammar: the format line first, then a board, then its level, and only then the calls.
    std::string handle(const std::vector<std::string>& words) {
        const std::string& key = words[0];
        if (!m_sawMagic) {
            long long version = 0;
            if (key != CGameRecorder::kMagic || words.size() != 2 || !readInt(words[1], 0, 1000000, version))
                return "not a recorded game";
            if (version != CGameRecorder::kFormatVersion)
                return "recorded in format " + words[1] + ", this program reads format " +
                       std::to_string(CGameRecorder::kFormatVersion);
            m_sawMagic = true;
            return {};
        }
        if (key == "board") return board(words);
        if (m_out.boards.empty()) return "'" + key + "' before the first board";
        // The reference holds only while no board is added, which is why board lines are dealt
        // with above.
        ReplayBoard& current = m_out.boards.back();
        if (key == "level") return level(words, current);
        if (!m_sawLevel) return "'" + key + "' before the board's level line";
        // Once the end is recorded, a further call would make the stored result describe an
        // earlier state than the one the replay reaches.
        if (current.hasEnd && key != "balls" && key != "cells") return "'" + key + "' after the board's end";
        if (key == "steps") return steps(words, current);
        if (key == "end") return end(words, current);
        if (key == "balls" || key == "cells") return numbers(words, key == "balls" ? current.endBalls : current.endCells, current);
        if (key == "restored") {
            if (words.size() != 1) return "'restored' takes nothing";
            // Only marks the board: its lines are still checked and stored, but play refuses it.
            current.restored = true;
            return {};
        }
        if (key == "clear" || key == "undo") {
            if (words.size() != 1) return "'" + key + "' takes nothing";
            current.calls.push_back({key == "clear" ? ReplayCall::Clear : ReplayCall::Undo});
            return {};
        }
        // Calls that differ only in their name, kind and range share one path. A score takes one
        // number and leaves b at 0; the others take two.
        const struct {
            const char* name;
            ReplayCall::Kind kind;
            long long min, max;
        } kPairs[] = {
            {"pick", ReplayCall::Pick, -kMaxCoordinate, kMaxCoordinate},
            {"move", ReplayCall::Move, -kMaxCoordinate, kMaxCoordinate},
            {"click", ReplayCall::Click, -kMaxCoordinate, kMaxCoordinate},
            {"pointer", ReplayCall::Pointer, -kMaxCoordinate, kMaxCoordinate},
            {"score", ReplayCall::Score, -2147483647LL, 2147483647LL},
        };
        for (const auto& pair : kPairs) {
            if (key != pair.name) continue;
            const size_t wanted = pair.kind == ReplayCall::Score ? 2 : 3;
            long long a = 0;
            long long b = 0;
            if (words.size() != wanted || !readInt(words[1], pair.min, pair.max, a) ||
                (wanted == 3 && !readInt(words[2], pair.min, pair.max, b)))
                return "'" + key + "' needs " + (wanted == 2 ? "one number" : "two numbers");
            ReplayCall call{pair.kind};
            call.a = static_cast<int>(a);
            call.b = static_cast<int>(b);
            if (pair.kind == ReplayCall::Pointer) m_havePointer = true;
            current.calls.push_back(call);
            return {};
        }
        return "unknown item '" + key + "'";
    }

    std::string board(const std::vector<std::string>& words) {
        // m_sawLevel is also false before the first board, so the list must be non-empty for this
        // to mean that the previous board lacks its level.
        if (!m_out.boards.empty() && !m_sawLevel) return "board without its level line";
        long long level = 0;
        long long seed = 0;
        // The seed may use the full range of a 32-bit unsigned number, which is why it is read as
        // long long first.
        if (words.size() != 3 || !readInt(words[1], 0, kMaxLevelNumber, level) ||
            !readInt(words[2], 0, 4294967295LL, seed))
            return "'board' needs a level number and a seed";
        ReplayBoard board;
        board.levelNumber = static_cast<int>(level);
        board.seed = static_cast<unsigned int>(seed);
        // The board is added before its level is known, so that the following lines can fill it in
        // place.
        m_out.boards.push_back(std::move(board));
        m_sawLevel = false;
        m_havePointer = false;
        return {};
    }

    std::string level(const std::vector<std::string>& words, ReplayBoard& current) {
        if (m_sawLevel) return "a second level line for one board";
        if (words.size() != 8) return "'level' needs six numbers and the map";
        long long values[6] = {};
        for (int i = 0; i < 6; ++i) {
            // The last two values are the rows and the width, held to the largest side a field can
            // have; the four before them may go up to 1000.
            const long long max = i >= 4 ? FieldGeometry::kMaxSide : 1000;
            if (!readInt(words[static_cast<size_t>(i) + 1], 0, max, values[i])) return "level number out of range";
        }
        LevelDescription& level = current.level;
        level.colorCount = static_cast<int>(values[0]);
        level.fillPercent = static_cast<int>(values[1]);
        level.newBallsPercent = static_cast<int>(values[2]);
        level.jokerPercent = static_cast<int>(values[3]);
        level.rows = static_cast<int>(values[4]);
        level.width = static_cast<int>(values[5]);
        const std::string& map = words[7];
        // An empty map is written as "-", because splitting at spaces would lose an empty word and
        // leave seven words instead of eight. For any other map the length is tested before
        // decoding, at two digits per byte.
        if (map == "-") {
            level.map.clear();
        } else if (map.size() > 2 * kMaxMapBytes || !GameRecord::bytesOfHex(map, level.map)) {
            return "the level's map is not hexadecimal text of at most 64 KiB";
        }
        m_sawLevel = true;
        return {};
    }

    std::string steps(const std::vector<std::string>& words, ReplayBoard& current) {
        for (size_t i = 1; i < words.size(); ++i) {
            if (words[i] == "p") {
                // A preview carries no position of its own, so without a pointer line play would
                // have to use one that was never recorded.
                if (!m_havePointer) return "a preview before any pointer line";
                current.calls.push_back({ReplayCall::Preview});
                continue;
            }
            ReplayCall call{ReplayCall::Step};
            // A bad word leaves the calls before it in the list, which does no harm because parse
            // then drops the whole replay.
            if (!readStep(words[i], call.ms)) return "'" + words[i] + "' is neither a step in ms nor p";
            current.calls.push_back(call);
        }
        return {};
    }

    static std::string end(const std::vector<std::string>& words, ReplayBoard& current) {
        long long score = 0;
        if (words.size() != 3 || !readInt(words[1], -2147483647LL, 2147483647LL, score))
            return "'end' needs the score and the outcome";
        if (words[2] != "won" && words[2] != "lost" && words[2] != "unfinished")
            return "the outcome must be won, lost or unfinished";
        // From here on the balls and cells lines are accepted and further calls are refused.
        current.hasEnd = true;
        current.endScore = static_cast<int>(score);
        current.endOutcome = words[2];
        return {};
    }

    // out is one of the two end lists of current, chosen by the caller from the key.
    static std::string numbers(const std::vector<std::string>& words, std::vector<int>& out,
                               const ReplayBoard& current) {
        if (!current.hasEnd) return "'" + words[0] + "' before the board's end line";
        if (!out.empty()) return "a second '" + words[0] + "' line";
        for (size_t i = 1; i < words.size(); ++i) {
            long long value = 0;
            if (!readInt(words[i], -1000000, 1000000, value)) return "'" + words[i] + "' is not a small number";
            out.push_back(static_cast<int>(value));
        }
        return {};
    }

    GameReplay& m_out;
    bool m_sawMagic = false;
    bool m_sawLevel = false;
    bool m_havePointer = false;
};

}  // namespace

namespace Replay {

bool parse(const std::string& text, GameReplay& out, std::string& error) {
    // Filled apart from out, so a recording refused halfway leaves the caller's replay untouched.
    GameReplay replay;
    Parser parser(replay);
    std::istringstream in(text);
    int number = 0;
    for (std::string line; std::getline(in, line);) {
        ++number;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!parser.line(number, line, error)) return false;
    }
    error = parser.finish();
    if (!error.empty()) return false;
    out = std::move(replay);
    return true;
}

bool load(const std::string& path, GameReplay& out, std::string& error) {
    // Binary mode passes carriage returns through unchanged; parse strips them from the line ends.
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        error = path + ": cannot be opened";
        return false;
    }
    std::string text;
    char buffer[65536];
    bool tooLarge = false;
    for (size_t got; (got = std::fread(buffer, 1, sizeof buffer, file)) > 0;) {
        text.append(buffer, got);
        // Tested after each block, so the text never grows past the limit by more than one 64 KiB
        // buffer.
        if (static_cast<long>(text.size()) > kMaxFileBytes) {
            tooLarge = true;
            break;
        }
    }
    std::fclose(file);
    if (tooLarge) {
        error = path + ": larger than any recorded game";
        return false;
    }
    if (!parse(text, out, error)) {
        error = path + ": " + error;
        return false;
    }
    return true;
}

// The caller owns the returned field and must test for null before comparing it. The host is
// handed to the field through its options.
std::unique_ptr<CField> play(const ReplayBoard& board, FieldHost* host,
                             const std::function<void(CField&, float)>& afterStep) {
    if (board.restored) return nullptr;
    FieldOptions options;
    options.playMode = true;
    options.host = host;
    // The recorded seed makes the field draw the same random values, provided the calls also come
    // in the same order.
    options.seed = board.seed;
    auto field = std::make_unique<CField>(board.level, board.levelNumber, options);
    field->setUndoEnabled(true);  // as the running game's boards
    // Pointer calls only change these two values; the field hears of them at the next Preview.
    int pointerX = 0;
    int pointerY = 0;
    for (const ReplayCall& call : board.calls) {
        switch (call.kind) {
            case ReplayCall::Score:
                field->setScore(call.a);
                break;
            case ReplayCall::Step:
                field->update(call.ms);
                // Gets the same time step as the field, after the update and before the next
                // recorded call.
                if (afterStep) afterStep(*field, call.ms);
                break;
            case ReplayCall::Pointer:
                pointerX = call.a;
                pointerY = call.b;
                break;
            case ReplayCall::Preview:
                field->refreshPathPreviewAt(pointerX, pointerY);
                break;
            case ReplayCall::Pick:
                field->pickUp(call.a, call.b);
                break;
            case ReplayCall::Move:
                field->moveSelectedTo(call.a, call.b);
                break;
            case ReplayCall::Clear:
                field->clearSelection();
                break;
            case ReplayCall::Click:
                field->onClick(call.a, call.b);
                break;
            case ReplayCall::Undo:
                field->undoLastMove();
                break;
        }
    }
    return field;
}

// Lists the differences, for example "score 120, recorded 150; outcome lost, recorded won".
// Without an end line the result is empty, which then means that nothing was compared.
std::string compareWithRecording(const ReplayBoard& board, const CField& replayed) {
    if (!board.hasEnd) return {};
    std::string differences;
    const int score = GameRecord::totalScore(replayed);
    if (score != board.endScore)
        differences += "score " + std::to_string(score) + ", recorded " + std::to_string(board.endScore) + "; ";
    const std::string outcome = GameRecord::outcomeName(replayed);
    if (outcome != board.endOutcome) differences += "outcome " + outcome + ", recorded " + board.endOutcome + "; ";
    const FieldSnapshot last = replayed.snapshot();
    // An end line without a balls line leaves endBalls empty, so a field with any positions is
    // reported as different; the cells work the same way.
    if (last.ballColors != board.endBalls) differences += "the balls differ; ";
    if (last.cellStates != board.endCells) differences += "the cells differ; ";
    // Each part ends with "; ", so the last two characters are cut off.
    if (!differences.empty()) differences.resize(differences.size() - 2);
    return differences;
}

}  // namespace Replay
