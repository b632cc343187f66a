// Drawing the board with the game's art: the full background, the board itself
// (cells, idle blink, path trail and sparkles, previews, balls and locks, the
// streak meter, score and level), the statistics panel of an ended level and
// the small map of a level for the level choice window. Sparks spawned while
// drawing go to the board's host.
#pragma once

#include <vector>

class CField;

// A rectangle of the screen in logical pixels, edges included.
struct ScreenArea {
    float left = 0.0f;
    float top = 0.0f;
    float right = 0.0f;
    float bottom = 0.0f;
    bool overlaps(const ScreenArea& other) const {
        return left <= other.right && other.left <= right && top <= other.bottom && other.top <= bottom;
    }
};

// The background and the cell backgrounds, kept by the canvas between
// frames. The streak meter and the counters, which change only on a move,
// join them whenever nothing drawn before them on the board (idle blink,
// previews, balls, locks) nor anything in `drawnAfterBoard` (what the caller
// draws between the board and the counters: the held ball or its cross, the
// keyboard cursor) comes near them: then drawing them first changes no
// pixel. True when they went with the layer; pass that to drawField.
bool drawFieldBackground(const CField& field, const std::vector<ScreenArea>& drawnAfterBoard = {});
// decorationRounds: how many rounds of path trail and picked-ball sparkles to
// spawn with this frame (CEffects::takeDecorationRounds). countersKept: the
// streak meter and counters are already drawn (drawFieldBackground's answer).
void drawField(CField& field, int decorationRounds, bool countersKept = false);
// Only while the board is Over; fades with the board's panel alpha.
// livesBeforeLoss: the game's lives while the panel shows, for the line that
// says what a lost level cost; below 0 when no game stands behind the board.
void drawFieldStatistics(const CField& field, int livesBeforeLoss = -1);
// The caller sets up any scaling around the call; balls are not shown.
void drawPreviewMap(const CField& field);
// Two crossing lines, an X of half size halfSize around (cx, cy), in the
// current colour and line width: the "no" mark of the no-way cue and of a
// lost level's emblem.
void drawCrossLines(float cx, float cy, float halfSize);
