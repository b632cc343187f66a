/*
 * Shared helpers for the board tests: a host that records what the board asks of it, builders for
 * levels and boards, and functions that step a board through time or count what is on it. Boards
 * move only when update() is called, so the stepping helpers decide how much time passes.
 */
#include "field_test_support.h"

#include <algorithm>

// No sound ever ends by itself here: with soundsKeepPlaying set, a recorded number counts as
// playing until clear() is called.
bool RecordingHost::isSoundPlaying(int number) const {
    return soundsKeepPlaying && std::find(sounds.begin(), sounds.end(), number) != sounds.end();
}

int RecordingHost::soundCount(int number) const {
    return static_cast<int>(std::count(sounds.begin(), sounds.end(), number));
}

int RecordingHost::textCount(const std::string& text) const {
    return static_cast<int>(
        std::count_if(texts.begin(), texts.end(), [&](const Text& t) { return t.text == text; }));
}

// Leaves levelsRaised and soundsKeepPlaying as they are.
void RecordingHost::clear() {
    sounds.clear();
    particles.clear();
    texts.clear();
}

// Row lengths vary, so rows times width would be too many: 3 rows of width 2 hold 1 + 2 + 1 = 4
// positions.
int positionCount(int rows, int width) {
    FieldGeometry geometry(rows, width);
    int count = 0;
    for (int row = 0; row < rows; ++row) count += geometry.rowLength(row);
    return count;
}

std::string uniformMap(int rows, int width, char cell) {
    return std::string(static_cast<size_t>(positionCount(rows, width)), cell);
}

LevelDescription makeLevel(int rows, int width, const std::string& map, int colors, int fillPercent,
                           int newBallsPercent, int jokerPercent) {
    LevelDescription level;
    level.colorCount = colors;
    level.fillPercent = fillPercent;
    level.newBallsPercent = newBallsPercent;
    level.jokerPercent = jokerPercent;
    level.rows = rows;
    level.width = width;
    level.map = map;
    return level;
}

std::unique_ptr<CField> makeField(const LevelDescription& level, FieldHost* host, unsigned seed, bool playMode) {
    FieldOptions options;
    options.playMode = playMode;
    options.host = host;
    options.seed = seed;
    return std::make_unique<CField>(level, 1, options);
}

void finishIntro(CField& field) {
    // The limit of 1000 updates, 16 seconds of board time, keeps a stuck intro from hanging the
    // test. Nothing is reported in that case, so callers that depend on play should check the
    // state.
    for (int i = 0; i < 1000 && field.state() == CField::Intro; ++i) field.update(16.0f);
}

void runUpdates(CField& field, int n, float dtMs) {
    for (int i = 0; i < n; ++i) field.update(dtMs);
}

int settle(CField& field, int maxUpdates) {
    for (int i = 1; i <= maxUpdates; ++i) {
        // Updates before looking, so even a board at rest returns 1.
        field.update(16.0f);
        bool busy = field.effectsRunning() || field.state() == CField::Spawning || field.state() == CField::Intro;
        for (const CellPos& cell : field.cells()) {
            const CBall* ball = field.ballAt(cell);
            if (ball && ball->state() != CBall::Idle) busy = true;
        }
        if (!busy) return i;
    }
    // The same value is returned when the board comes to rest on the last update, so it does not
    // prove that the board is still busy.
    return maxUpdates;
}

int ballCount(const CField& field) {
    int count = 0;
    for (const CellPos& cell : field.cells()) count += field.ballAt(cell) ? 1 : 0;
    return count;
}

int countCellsInState(const CField& field, int state) {
    int count = 0;
    for (const CellPos& cell : field.cells()) count += field.cellBackAt(cell.row, cell.col)->state() == state ? 1 : 0;
    return count;
}

std::unique_ptr<CField> makePlayBoard(FieldHost* host, int newBallsPercent, int colors) {
    auto field = makeField(makeLevel(9, 9, uniformMap(9, 9, '0'), colors, 0, newBallsPercent), host);
    // With a fill of 0 percent this is the only ball. It goes on the last position of the bottom
    // row, before the intro is run.
    field->putBall(8, 4, 4);
    finishIntro(*field);
    return field;
}
