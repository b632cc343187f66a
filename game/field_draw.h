// Drawing the board with the game's art: the full background, the board itself
// (cells, idle blink, path trail and sparkles, previews, balls and locks, the
// streak meter, score and level), the statistics panel of an ended level and
// the small map of a level for the level choice window. Sparks spawned while
// drawing go to the board's host.
#pragma once

class CField;

void drawFieldBackground(const CField& field);
// decorationRounds: how many rounds of path trail and picked-ball sparkles to
// spawn with this frame (CEffects::takeDecorationRounds).
void drawField(CField& field, int decorationRounds);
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
