// What the board shows besides its sprites, worked out without drawing: the
// fizzing trail along the shown path, the sparkles around the picked ball, the
// idle blink, the streak countdown and the lines of the statistics panel. The
// sparks go to the board's host like every other particle of the board.
#pragma once

#include <string>
#include <vector>

#include "app/core/vec4.h"

class CField;
class FieldHost;

// The corner points of the trail along the shown path, the first one already
// moved off the picked ball; fewer than two means no trail.
std::vector<Vec4> pathTrailPoints(const CField& field);
// One frame of trail sparks along those points.
void spawnPathTrail(const CField& field, FieldHost& host);
// One frame of the ring of sparks around a picked ball that is not moving.
void spawnPickedBallSparkles(const CField& field, FieldHost& host);

// The group of the level choice's small cell picture for a cell state: the
// preview tells dirty, worn, clean and locked apart as the board does.
int previewCellGroup(int cellState);

// Whether the cells that still need cleaning flash red at this idle time.
bool idleBlinkShows(int idleTimeMs);

// The streak countdown: the moves left to the streak blast, or a red "!".
struct StreakCountdown {
    std::string text;
    Color colour;
};
StreakCountdown streakCountdown(int lineStreak);

// The statistics panel of an ended level.
struct PanelText {
    std::string text;
    float x = 0.0f;  // left edge, or the centre when centred
    float y = 0.0f;
    float size = 0.0f;
    bool centred = false;
    Color colour{1.0f, 1.0f, 1.0f, 1.0f};
};
// Won and lost must not look alike: each has its own title colour.
inline constexpr Color kWonTitleColour{1.0f, 0.82f, 0.25f, 1.0f};
inline constexpr Color kLostTitleColour{1.0f, 0.2f, 0.2f, 1.0f};
std::string formatTimeOnLevel(int milliseconds);
// What a lost level costs, said on the panel: "A life lost: N left", or that
// the game is over. livesBeforeLoss is the game's lives while the panel shows
// (the loss is counted once the board has cleared).
std::string lifeLostText(int livesBeforeLoss);
// livesBeforeLoss < 0: not known (a board shown without a game); the panel of
// a lost level then says nothing about lives.
std::vector<PanelText> statisticsPanelTexts(const CField& field, int livesBeforeLoss = -1);
