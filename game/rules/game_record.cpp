/*
 * Writes the calls made on one board at a time as lines of text, and holds the text and score
 * helpers that the replay side shares. Updates and previews become short tokens that gather in
 * m_steps, while the player's other calls go through event, which writes the waiting tokens first,
 * so the file keeps the order in which things happened. boardStarted makes a board the current
 * one, and writeEnd stores its final state and lets go of it. Calls that name any other board
 * leave no trace.
 */
#include "game/rules/game_record.h"

#include "game/rules/field.h"
#include "game/rules/level_file.h"

namespace {

// Keeps the steps lines short enough to read in an editor.
constexpr size_t kStepsPerLine = 24;

std::string withPair(const char* word, int a, int b) {
    return std::string(word) + " " + std::to_string(a) + " " + std::to_string(b);
}

// Not owned: whoever creates the recorder also destroys it, and the destructor clears this pointer
// so that active() cannot return a dead recorder.
CGameRecorder* g_active = nullptr;

}  // namespace

// Mode "w" empties an existing file. If opening fails, m_file stays null and the recorder still
// accepts calls, but line() drops their text.
CGameRecorder::CGameRecorder(const std::string& path) : m_file(std::fopen(path.c_str(), "w")) {
    if (m_file) line(std::string(kMagic) + " " + std::to_string(kFormatVersion));
}

CGameRecorder::~CGameRecorder() {
    if (g_active == this) g_active = nullptr;
    if (m_file) {
        // Fewer than 24 tokens may still be waiting. A board that has not ended gets no end line
        // here, so its replay has nothing to be compared with.
        flushSteps();
        std::fclose(m_file);
    }
}

CGameRecorder* CGameRecorder::active() { return g_active; }
void CGameRecorder::setActive(CGameRecorder* recorder) { g_active = recorder; }

void CGameRecorder::line(const std::string& text) {
    if (!m_file) return;
    std::fputs(text.c_str(), m_file);
    std::fputc('\n', m_file);
    // A game ended by a crash or a kill keeps what was played until then.
    std::fflush(m_file);
}

void CGameRecorder::token(const std::string& text) {
    // Tokens wait in memory until 24 are gathered or another line is due. After 50 updates in a
    // row, two full lines are in the file and two tokens are waiting.
    m_steps.push_back(text);
    if (m_steps.size() >= kStepsPerLine) flushSteps();
}

void CGameRecorder::flushSteps() {
    if (m_steps.empty()) return;
    std::string text = "steps";
    for (const std::string& step : m_steps) text += " " + step;
    m_steps.clear();
    line(text);
}

void CGameRecorder::boardStarted(const CField& board, const LevelDescription& level, unsigned int seed) {
    // Reads the previous board through its pointer, so that board must still exist unless it has
    // already reported its end.
    if (m_board) writeEnd(*m_board);
    m_board = &board;
    // The reader forgets the pointer at each board line, so the first preview of a new board has
    // to write its position again.
    m_havePointer = false;
    line("board " + std::to_string(board.levelNumber()) + " " + std::to_string(seed));
    line("level " + GameRecord::joinNumbers({level.colorCount, level.fillPercent, level.newBallsPercent,
                                             level.jokerPercent, level.rows, level.width}) +
         " " + (level.map.empty() ? std::string("-") : GameRecord::hexOf(level.map)));
}

void CGameRecorder::boardEnded(const CField& board) {
    if (&board != m_board) return;
    writeEnd(board);
}

void CGameRecorder::writeEnd(const CField& board) {
    // Steps made before the end must stand above the end line, because the reader accepts only
    // balls and cells between it and the next board.
    flushSteps();
    const FieldSnapshot last = board.snapshot();
    line("end " + std::to_string(GameRecord::totalScore(board)) + " " + GameRecord::outcomeName(board));
    line("balls " + GameRecord::joinNumbers(last.ballColors));
    line("cells " + GameRecord::joinNumbers(last.cellStates));
    m_board = nullptr;
}

// A line of its own about the recorded board: it ends the run of steps before it.
void CGameRecorder::event(const CField& board, const std::string& text) {
    if (&board != m_board) return;
    flushSteps();
    line(text);
}

void CGameRecorder::scoreSet(const CField& board, int score) { event(board, "score " + std::to_string(score)); }

void CGameRecorder::step(const CField& board, float dtMs) {
    if (&board != m_board) return;
    char text[32];
    // Nine significant digits are enough to give back the same float when read, so the replayed
    // board gets the very same time step.
    std::snprintf(text, sizeof text, "%.9g", static_cast<double>(dtMs));
    token(text);
}

void CGameRecorder::preview(const CField& board, int x, int y) {
    if (&board != m_board) return;
    // The position is written only when it changes, after flushing the previews that used the old
    // one. Previews at 10 20, 10 20 and 11 20 give "pointer 10 20", "steps p p", "pointer 11 20"
    // and a waiting p.
    if (!m_havePointer || x != m_pointerX || y != m_pointerY) {
        flushSteps();
        line(withPair("pointer", x, y));
        m_havePointer = true;
        m_pointerX = x;
        m_pointerY = y;
    }
    token("p");
}

void CGameRecorder::pickUp(const CField& board, int row, int col) { event(board, withPair("pick", row, col)); }

void CGameRecorder::move(const CField& board, int row, int col) { event(board, withPair("move", row, col)); }

void CGameRecorder::clearSelection(const CField& board) { event(board, "clear"); }

void CGameRecorder::undo(const CField& board) { event(board, "undo"); }

void CGameRecorder::click(const CField& board, int x, int y) { event(board, withPair("click", x, y)); }

void CGameRecorder::restored(const CField& board) { event(board, "restored"); }

namespace GameRecord {

const char* outcomeName(const CField& board) {
    if (!board.levelOver()) return "unfinished";
    return board.levelCompleted() ? "won" : "lost";
}

int totalScore(const CField& board) { return board.score() + board.statTimeBonus() + board.statChainBonus(); }

std::string joinNumbers(const std::vector<int>& numbers) {
    std::string text;
    for (size_t i = 0; i < numbers.size(); ++i) {
        if (i) text += ' ';
        text += std::to_string(numbers[i]);
    }
    return text;
}

std::string hexOf(const std::string& bytes) {
    static const char kDigits[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(bytes.size() * 2);
    for (const char c : bytes) {
        // Where char is signed, a byte of 128 or more would be negative and index outside kDigits;
        // as unsigned, 233 gives 14 and 9, so "e9".
        const auto byte = static_cast<unsigned char>(c);
        hex += kDigits[byte >> 4];
        hex += kDigits[byte & 15];
    }
    return hex;
}

namespace {
int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
}  // namespace

// Two digits make one byte: "4a" gives 4 * 16 + 10 = 74. An odd length leaves out as it was, but a
// bad digit leaves the bytes decoded before it, so out counts only on true.
bool bytesOfHex(const std::string& hex, std::string& out) {
    if (hex.size() % 2 != 0) return false;
    out.clear();
    for (size_t i = 0; i < hex.size(); i += 2) {
        const int high = hexDigit(hex[i]);
        const int low = hexDigit(hex[i + 1]);
        if (high < 0 || low < 0) return false;
        out += static_cast<char>(high * 16 + low);
    }
    return true;
}

}  // namespace GameRecord
