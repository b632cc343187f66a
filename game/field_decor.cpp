/*
 * Turns the state of a CField into plain values for the drawing code: points, texts, colours and
 * sprite groups. The spark functions go a step further and hand particles to the FieldHost, the
 * trail scattering them between the corners that pathTrailPoints returns. Nothing is stored here
 * between calls, so every spark call rolls a new batch and the number of calls per frame sets the
 * density.
 */
#include "game/field_decor.h"

#include <cmath>
#include <cstdio>

#include "game/rules/field.h"
#include "game/rules/field_host.h"
#include "app/core/random.h"

namespace {

constexpr float kTrailInsetPx = 10.0f;     // inner points sit this far off a cell's centre
constexpr float kTrailStartGapPx = 18.0f;  // the trail starts this far off the picked ball
constexpr int kTrailStepsPerSegment = 8;
constexpr float kSparkleRadiusPx = 18.0f;
constexpr float kFullTurnDeg = 360.0f;
constexpr float kPi = 3.14159265358979f;

constexpr int kIdleBlinkPeriodMs = 20000;
constexpr int kIdleBlinkStartMs = 18000;
constexpr int kIdleBlinkFlashMs = 400;
constexpr int kIdleBlinkOnMs = 200;

// Moves x and y only; z comes from the start point. The distance is not capped at the gap, so a
// short gap is overshot. Coinciding points return the start, which avoids dividing by zero.
Vec4 towards(const Vec4& from, const Vec4& to, float distance) {
    const float dx = to.x - from.x;
    const float dy = to.y - from.y;
    const float length = std::sqrt(dx * dx + dy * dy);
    if (length <= 0.0f) return from;
    Vec4 point = from;
    point.x += dx / length * distance;
    point.y += dy / length * distance;
    return point;
}

bool isShown(const CField& field, CellPos cell) {
    const CPathPoint* marker = field.pathPointAt(cell.row, cell.col);
    return marker && marker->isShown();
}

float randomPercent() { return static_cast<float>(DecorRandom::below(100)); }

// A random direction in the plane of the board, normalised.
Vec4 randomDirection() {
    const float dx = static_cast<float>(DecorRandom::below(100) - 50);
    const float dy = static_cast<float>(DecorRandom::below(100) - 50);
    return planeDirection(dx, dy);
}

}  // namespace

// An inner cell gives up to two points, one towards each shown neighbour, so the trail cuts the
// corner. With shown centres (100,100), (140,100), (140,140) the points are (100,100), (130,100),
// (140,110), (140,140), and the first then becomes (118,100).
std::vector<Vec4> pathTrailPoints(const CField& field) {
    const std::vector<CellPos>& path = field.lastPath();
    std::vector<Vec4> points;
    if (path.size() < 2) return points;
    const auto centre = [&](CellPos cell) { return field.cellCentre(cell.row, cell.col); };
    if (isShown(field, path.front())) points.push_back(centre(path.front()));
    for (size_t i = 1; i + 1 < path.size(); ++i) {
        const CellPos a = path[i];
        if (!isShown(field, a)) continue;
        if (isShown(field, path[i - 1])) points.push_back(towards(centre(a), centre(path[i - 1]), kTrailInsetPx));
        if (isShown(field, path[i + 1])) points.push_back(towards(centre(a), centre(path[i + 1]), kTrailInsetPx));
    }
    if (isShown(field, path.back())) points.push_back(centre(path.back()));
    // Done last because the direction comes from the second point, which must already be in the
    // list.
    if (points.size() >= 2) points[0] = towards(points[0], points[1], kTrailStartGapPx);
    return points;
}

void spawnPathTrail(const CField& field, FieldHost& host) {
    const std::vector<Vec4> points = pathTrailPoints(field);
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        const Vec4& from = points[i];
        const Vec4& to = points[i + 1];
        // The fraction runs from 0 to 7/8 and never reaches 1: the end corner belongs to the next
        // segment's step 0 and would otherwise get sparks twice.
        for (int step = 0; step < kTrailStepsPerSegment; ++step) {
            if (DecorRandom::below(100) >= 50) continue;
            const float t = static_cast<float>(step) / kTrailStepsPerSegment;
            Vec4 at = from;
            at.x += (to.x - from.x) * t;
            at.y += (to.y - from.y) * t;
            at.z += (to.z - from.z) * t;
            const float size = 2.0f + 0.04f * randomPercent();
            Vec4 velocity = randomDirection();
            const float speed = 0.01f * randomPercent();
            velocity.x *= speed;
            velocity.y *= speed;
            host.spawnParticle(size, at, velocity);
        }
    }
}

// Walks round the ball by turning one offset vector through small random angles until their sum
// passes 360 degrees, with one spark per turn. A roll of 50 turns it 5 degrees, so the number of
// sparks varies from call to call.
void spawnPickedBallSparkles(const CField& field, FieldHost& host) {
    const CBall* ball = field.selectedBall();
    if (!ball || ball->state() == CBall::Moving) return;
    float vx = kSparkleRadiusPx;
    float vy = 0.0f;
    for (float sum = 0.0f; sum <= kFullTurnDeg;) {
        const float degrees = 0.1f * randomPercent();
        sum += degrees;
        const float radians = degrees * kPi / 180.0f;
        const float c = std::cos(radians);
        const float s = std::sin(radians);
        // Kept in a temporary because the new vy still needs the old vx.
        const float nx = vx * c - vy * s;
        vy = vx * s + vy * c;
        vx = nx;
        Vec4 at = ball->position();
        at.x += vx;
        at.y += vy;
        const float size = 2.0f + 0.02f * randomPercent();
        const float speed = 0.01f * randomPercent();
        // Rotation keeps the offset about 18 pixels long, so the divisor is not zero and the spark
        // flies straight outwards.
        const float length = std::sqrt(vx * vx + vy * vy);
        host.spawnParticle(size, at, Vec4{vx / length * speed, vy / length * speed, 0.0f, 0.0f});
    }
}

// The board's own cells use the state directly as their group; the small picture needs this
// mapping, with 0 for all remaining states.
int previewCellGroup(int cellState) {
    switch (cellState) {
    case CCellBack::Clean:
        return 1;
    case CCellBack::Worn:
        return 2;
    case CCellBack::Locked:
        return 3;
    default:
        return 0;
    }
}

// Flashes fill the last 2 seconds of every 20. At 38100 ms t is 18100, 100 ms into a flash, so it
// shows; at 38300 it does not.
bool idleBlinkShows(int idleTimeMs) {
    const int t = idleTimeMs % kIdleBlinkPeriodMs;
    return t >= kIdleBlinkStartMs && (t - kIdleBlinkStartMs) % kIdleBlinkFlashMs <= kIdleBlinkOnMs;
}

// The lowest number shown is 2; with one move left the "!" replaces it.
StreakCountdown streakCountdown(int lineStreak) {
    if (lineStreak < CField::kStreakLength - 1) {
        return {std::to_string(CField::kStreakLength - lineStreak), Color{1.0f, 1.0f, 1.0f, 1.0f}};
    }
    return {"!", Color{1.0f, 0.0f, 0.0f, 1.0f}};
}

// Part seconds are dropped and hours do not wrap: 3723000 ms gives 3723 s, 62 min, then "1:02:03".
std::string formatTimeOnLevel(int milliseconds) {
    const int s = milliseconds / 1000;
    const int m = s / 60;
    const int hours = m / 60;
    const int minutes = m - 60 * hours;
    const int seconds = s - 60 * m;
    char text[64];
    // Minutes and seconds always take two digits: a clock that reads 0:8:3
    // looks broken to a player.
    std::snprintf(text, sizeof text, "%d:%02d:%02d", hours, minutes, seconds);
    return text;
}

// Zero left is still a life lost, not the end: 1 gives "0 left", and 0 gives the game over text.
std::string lifeLostText(int livesBeforeLoss) {
    const int left = livesBeforeLoss - 1;
    if (left < 0) return "No life left: the game is over";
    return "A life lost: " + std::to_string(left) + " left";
}

std::vector<PanelText> statisticsPanelTexts(const CField& field, int livesBeforeLoss) {
    // The format must hold exactly one %d, as a single int is passed.
    const auto line = [](const char* format, int value) {
        char text[96];
        std::snprintf(text, sizeof text, format, value);
        return std::string(text);
    };
    const bool won = field.levelCompleted();
    std::vector<PanelText> texts;
    texts.push_back({won ? "Level completed!" : "Level not completed!", 400, 240, 36, true,
                     won ? kWonTitleColour : kLostTitleColour});
    texts.push_back({line("Score on level : %d", field.statScoreOnLevel()), 231, 290, 28, false});
    texts.push_back({line("Balls exploded : %d", field.statBallsExploded()), 236, 330, 28, false});
    texts.push_back({"Time on level : " + formatTimeOnLevel(field.statTimeOnLevel()), 233, 370, 28, false});
    texts.push_back({line("Time bonus : %d", field.statTimeBonus()), 271, 410, 28, false});
    texts.push_back({line("Chain bonus : %d", field.statChainBonus()), 262, 450, 28, false});
    // The cost of a lost level takes the click line's place below the divider,
    // and the click line moves down to the panel's foot.
    if (!won && livesBeforeLoss >= 0) {
        texts.push_back({lifeLostText(livesBeforeLoss), 400, 506, 26, true, Color{1.0f, 0.55f, 0.45f, 1.0f}});
        texts.push_back({"click to continue...", 400, 534, 20, true});
    } else {
        texts.push_back({"click to continue...", 400, 510, 24, true});
    }
    return texts;
}
