#include "game/field_draw.h"

#include <cmath>
#include <string>
#include <vector>

#include "game/rules/field.h"
#include "game/field_decor.h"
#include "game/field_sprites.h"
#include "game/game_resources.h"
#include "graphics/canvas.h"

namespace {

constexpr float kPreviewScale = 0.5f;
constexpr float kMeterLeft = 664.0f;
constexpr float kMeterTop = 8.0f;
constexpr float kMeterSizePx = 128.0f;
constexpr float kCountdownX = 655.0f;
constexpr float kCountdownY = 50.0f;
constexpr float kCountdownSize = 30.0f;
constexpr float kCounterSize = 24.0f;
constexpr float kScoreCentreX = 85.0f;
constexpr float kScoreY = 40.0f;
constexpr float kLevelCentreX = 55.0f;
constexpr float kLevelY = 140.0f;
constexpr float kCellsLeftCentreX = 64.0f;
constexpr float kCellsLeftY = 576.0f;

void white(float alpha = 1.0f) { canvas().setColor(1.0f, 1.0f, 1.0f, alpha); }

void blendNormally() { canvas().setBlend(CanvasBlend::Alpha); }

// A texture over a rectangle, (u0, v0) at the top-left corner and (u1, v1) at
// the bottom-right.
void texturedQuad(CTexture* texture, float left, float top, float right, float bottom, float u0, float v0, float u1,
                  float v1) {
    // A picture that failed to load has nothing to show.
    if (!texture || texture->width() == 0) return;
    canvas().setTexturing(true);
    canvas().drawQuad(texture, left, top, right, bottom, 0.0f, u0, v0, u1, v1);
}

void drawSpriteAt(CSprite& sprite, const Vec4& at, float scale = 1.0f) {
    canvas().drawSprite(sprite, at.x, at.y, at.z, scale, scale, 1.0f);
}

void drawCentredText(const CFont& font, const std::string& text, float size, float centreX, float y, float r,
                     float g, float b, float a) {
    canvas().drawText(font, text.c_str(), size, centreX - font.textWidth(text.c_str(), size) / 2.0f, y, 0.0f, r, g,
                      b, a);
}

// Runs of alpha-blended sheet sprites from one picture, sent as one batch of
// quads each: a draw call per ball (its own transform, blending switched on
// and off around it) cost the software renderer more than the ball's
// pixels. A sprite goes into the run as its own draw would show it: its
// cell over its frame, scaled about its centre, in its colour (white at the
// given alpha for most).
// The painter's order stays: a sprite from another picture ends the run.
class CSpriteRun {
public:
    // False for a sprite the run cannot draw (not blended); the caller draws
    // it alone after flush().
    bool add(const CSheetSprite& sprite, const Vec4& at, float scale, float alpha) {
        return add(sprite, at, scale, Color{1.0f, 1.0f, 1.0f, alpha});
    }
    bool add(const CSheetSprite& sprite, const Vec4& at, float scale, const Color& colour) {
        if (!sprite.blend() || !sprite.texture()) return false;
        if (!sprite.m_visible || sprite.frames() <= 0 || sprite.groups() <= 0) return true;
        if (sprite.texture() != m_texture) flush();
        m_texture = sprite.texture();
        const auto cell = sprite.cell(sprite.frame(), sprite.group());
        const float tTop = sprite.m_upright ? cell.t1 : cell.t0;
        const float tBottom = sprite.m_upright ? cell.t0 : cell.t1;
        const float halfW = scale * sprite.frameWidth() / 2.0f;
        const float halfH = scale * sprite.frameHeight() / 2.0f;
        const float left = at.x - halfW, right = at.x + halfW, top = at.y - halfH, bottom = at.y + halfH;
        const float r = colour.r, g = colour.g, b = colour.b, a = colour.a;
        m_corners.push_back(CanvasPoint{right, top, at.z, cell.s1, tTop, r, g, b, a});
        m_corners.push_back(CanvasPoint{left, top, at.z, cell.s0, tTop, r, g, b, a});
        m_corners.push_back(CanvasPoint{left, bottom, at.z, cell.s0, tBottom, r, g, b, a});
        m_corners.push_back(CanvasPoint{right, bottom, at.z, cell.s1, tBottom, r, g, b, a});
        return true;
    }

    // Adds an unscaled sprite in its colour, or draws it alone where the run
    // cannot take it.
    void addOrDraw(CSheetSprite& sprite, const Vec4& at, const Color& colour) {
        if (add(sprite, at, 1.0f, colour)) return;
        flush();
        canvas().setColor(colour.r, colour.g, colour.b, colour.a);
        drawSpriteAt(sprite, at);
        white();
    }
    void addOrDraw(CSheetSprite& sprite, const Vec4& at, float alpha) {
        addOrDraw(sprite, at, Color{1.0f, 1.0f, 1.0f, alpha});
    }

    // Draws the run so far and leaves what a sprite's own draw leaves:
    // texturing and blending off, the colour white.
    void flush() {
        if (m_corners.empty()) return;
        CCanvas& c = canvas();
        c.bindTexture(*m_texture);
        c.setBlend(CanvasBlend::Alpha);
        c.setAlphaTest(false);
        c.setTexturing(true);
        c.drawShape(CanvasShape::Quads, m_corners, true, true);
        c.setTexturing(false);
        c.setBlend(CanvasBlend::Off);
        white();
        m_corners.clear();
    }

private:
    CTexture* m_texture = nullptr;
    std::vector<CanvasPoint> m_corners;
};

// In runs like the balls: the board layer is drawn afresh whenever a cell
// changes, and a draw call per cell made that frame several times as slow
// as the others.
void drawCellBackgrounds(const CField& field, const CGameResources& art) {
    CSpriteRun run;
    for (const CellPos& cell : field.cells()) {
        CCellBack* back = field.cellBackAt(cell.row, cell.col);
        CSheetSprite* sprite = cellBackSprite(*back, &art);
        if (!sprite) break;
        sprite->setGroup(back->state());
        run.addOrDraw(*sprite, back->position(), back->alpha());
    }
    run.flush();
}

// The cells that still need cleaning, again in red, over their backgrounds.
void drawIdleBlink(const CField& field, const CGameResources& art) {
    if (!idleBlinkShows(field.idleTime())) return;
    const Color red{1.0f, 0.0f, 0.0f, 1.0f};
    CSpriteRun run;
    for (const CellPos& cell : field.cells()) {
        CCellBack* back = field.cellBackAt(cell.row, cell.col);
        if (back->state() == CCellBack::Clean) continue;
        if (CSheetSprite* sprite = cellBackSprite(*back, &art)) run.addOrDraw(*sprite, back->position(), red);
    }
    run.flush();
    white();
}

void drawPreviews(const CField& field, const CGameResources& art) {
    white(field.newCellsAlpha());
    for (CBall* preview : field.previews()) {
        CSheetSprite* sprite = ballSprite(*preview, &art);
        if (!sprite) break;
        const int frame = sprite->frame();
        const float time = sprite->time();
        sprite->setFrame(0);
        drawSpriteAt(*sprite, preview->position(), kPreviewScale);
        // setFrame also rewinds the animation clock; put both back.
        sprite->setFrame(frame);
        sprite->update(time - sprite->time());
    }
    white();
}

void drawBalls(const CField& field, const CGameResources& art) {
    CSheetSprite* lock = art.block();
    if (lock) {
        lock->setBlend(true);
        lock->m_upright = true;
    }
    CSpriteRun run;
    for (const CellPos& cell : field.cells()) {
        CBall* ball = field.ballAt(cell);
        if (!ball) continue;
        if (!ball->isWaitingToAppear()) {
            if (CSheetSprite* sprite = ballSprite(*ball, &art)) {
                sprite->setFrameSize(ball->size(), ball->size());
                if (!run.add(*sprite, ball->position(), ball->scale(), ball->alpha())) {
                    run.flush();
                    white(ball->alpha());
                    canvas().drawSprite(*sprite, ball->position().x, ball->position().y, ball->position().z,
                                        ball->scale(), ball->scale(), 1.0f);
                    white();
                }
            }
        }
        const CCellBack* back = field.cellBackAt(cell.row, cell.col);
        if (lock && back->state() == CCellBack::Locked) run.addOrDraw(*lock, ball->position(), back->alpha());
    }
    run.flush();
}

// The coloured dynamite fills the grey one from the bottom as the streak grows.
void drawStreakMeter(const CField& field, const CGameResources& art) {
    blendNormally();
    canvas().setTexturing(true);
    white();
    if (CTexture* grey = art.dynamiteGray()) {
        canvas().bindTexture(*grey);
        canvas().drawTextureAt(*grey, kMeterLeft, kMeterTop, 0.0f);
    }
    const float fill = field.streakMeter();
    const float bottom = kMeterTop + kMeterSizePx;
    texturedQuad(art.dynamite(), kMeterLeft, bottom - kMeterSizePx * fill, kMeterLeft + kMeterSizePx, bottom, 0.0f,
                 fill, 1.0f, 0.0f);
}

// One counter as drawn: its text from `left` along the baseline `y`, `width`
// long.
struct CounterText {
    std::string text;
    float size;
    float left;
    float y;
    Color colour;
    float width;
};

std::vector<CounterText> counterTexts(const CField& field, const CGameResources& art) {
    const StreakCountdown countdown = streakCountdown(field.lineStreak());
    std::vector<CounterText> texts{{countdown.text, kCountdownSize, kCountdownX, kCountdownY, countdown.colour,
                                    art.textWidth(countdown.text.c_str(), kCountdownSize)}};
    const auto centred = [&](const std::string& text, float centreX, float y) {
        const float width = art.textWidth(text.c_str(), kCounterSize);
        texts.push_back({text, kCounterSize, centreX - width / 2.0f, y, Color{1.0f, 1.0f, 1.0f, 1.0f}, width});
    };
    centred(std::to_string(field.score()), kScoreCentreX, kScoreY);
    centred(std::to_string(field.levelNumber()), kLevelCentreX, kLevelY);
    // Cleaning every cell is the goal of every level: show how far off it is.
    centred(std::to_string(field.cellsLeftToClean()), kCellsLeftCentreX, kCellsLeftY);
    return texts;
}

void drawCounters(const std::vector<CounterText>& texts, const CGameResources& art) {
    for (const CounterText& t : texts) {
        const Color& c = t.colour;
        canvas().drawText(art, t.text.c_str(), t.size, t.left, t.y, 0.0f, c.r, c.g, c.b, c.a);
    }
}

// Where the streak meter and the counters may put pixels: their quads and
// a margin (a glyph may reach past the text's measured width by its gap,
// and a filtered edge half a pixel further).
std::vector<ScreenArea> counterAreas(const std::vector<CounterText>& texts) {
    constexpr float kMarginPx = 2.0f;
    std::vector<ScreenArea> areas{{kMeterLeft - kMarginPx, kMeterTop - kMarginPx,
                                   kMeterLeft + kMeterSizePx + kMarginPx, kMeterTop + kMeterSizePx + kMarginPx}};
    for (const CounterText& t : texts) {
        const float margin = kMarginPx + t.size / 4.0f;
        areas.push_back({t.left - margin, t.y - t.size - margin, t.left + t.width + margin, t.y + margin});
    }
    return areas;
}

ScreenArea areaAround(const Vec4& centre, const Vec4& shake, float width, float height) {
    constexpr float kMarginPx = 1.0f;
    const float x = centre.x + shake.x, y = centre.y + shake.y;
    const float halfW = std::fabs(width) / 2.0f + kMarginPx, halfH = std::fabs(height) / 2.0f + kMarginPx;
    return {x - halfW, y - halfH, x + halfW, y + halfH};
}

// Whether anything drawField draws before the counters (idle blink,
// previews, balls and locks) or the caller draws after the board comes
// near one of `areas`.
bool boardDrawsNear(const CField& field, const CGameResources& art, const std::vector<ScreenArea>& areas,
                    const std::vector<ScreenArea>& drawnAfterBoard) {
    const Vec4 shake = field.shaker().offset();
    const auto near = [&](const ScreenArea& drawn) {
        for (const ScreenArea& area : areas) {
            if (area.overlaps(drawn)) return true;
        }
        return false;
    };
    for (const ScreenArea& drawn : drawnAfterBoard) {
        if (near(drawn)) return true;
    }
    const bool blinking = idleBlinkShows(field.idleTime());
    CSheetSprite* lock = art.block();
    for (const CellPos& cell : field.cells()) {
        CCellBack* back = field.cellBackAt(cell.row, cell.col);
        if (blinking && back->state() != CCellBack::Clean) {
            if (CSheetSprite* sprite = cellBackSprite(*back, &art)) {
                if (near(areaAround(back->position(), shake, sprite->frameWidth(), sprite->frameHeight())))
                    return true;
            }
        }
        CBall* ball = field.ballAt(cell);
        if (!ball) continue;
        const float side = ball->size() * ball->scale();
        if (near(areaAround(ball->position(), shake, side, side))) return true;
        if (lock && back->state() == CCellBack::Locked &&
            near(areaAround(ball->position(), shake, lock->frameWidth(), lock->frameHeight())))
            return true;
    }
    for (CBall* preview : field.previews()) {
        CSheetSprite* sprite = ballSprite(*preview, &art);
        if (!sprite) break;
        if (near(areaAround(preview->position(), shake, sprite->frameWidth() * kPreviewScale,
                            sprite->frameHeight() * kPreviewScale)))
            return true;
    }
    return false;
}

// A part of the layer from `first` to the signature's end, drawn in `area`.
void addPart(std::vector<LayerPart>& parts, const ScreenArea& area, size_t first, size_t end) {
    parts.push_back(LayerPart{area.left, area.top, area.right, area.bottom, first, end - first});
}

// What the meter and the counters look like, for the layer's signature: a
// part each, in the areas they may draw in.
void addCounterLook(std::vector<float>& signature, std::vector<LayerPart>& parts, const CField& field,
                    const std::vector<CounterText>& texts) {
    const std::vector<ScreenArea> areas = counterAreas(texts);  // the meter's first
    size_t first = signature.size();
    signature.push_back(field.streakMeter());
    addPart(parts, areas[0], first, signature.size());
    for (size_t i = 0; i < texts.size(); ++i) {
        const CounterText& t = texts[i];
        first = signature.size();
        signature.insert(signature.end(), {t.size, t.left, t.y, t.colour.r, t.colour.g, t.colour.b, t.colour.a});
        for (const char ch : t.text) signature.push_back(static_cast<float>(static_cast<unsigned char>(ch)));
        signature.push_back(-1.0f);
        addPart(parts, areas[i + 1], first, signature.size());
    }
}

// The statistics picture is a JPEG: square corners of night sky stand round
// its rounded gold frame. Drawn as the frame's own rounded shape (the corners
// cut off) over a soft shadow, it no longer shows a hard rectangle over the
// score plaque.
constexpr float kPanelLeft = 144.0f;
constexpr float kPanelTop = 44.0f;
constexpr float kPanelSizePx = 512.0f;
constexpr float kFrameInsetPx = 7.0f;
constexpr float kFrameRadiusPx = 31.0f;
constexpr int kCornerSteps = 8;
constexpr int kShadowLayers = 6;
constexpr float kShadowLayerAlpha = 0.06f;

// The outline of a rounded rectangle, clockwise from the top-left arc.
std::vector<Vec4> roundedOutline(float left, float top, float right, float bottom, float radius) {
    const float cx[4] = {left + radius, right - radius, right - radius, left + radius};
    const float cy[4] = {top + radius, top + radius, bottom - radius, bottom - radius};
    const float start[4] = {180.0f, 270.0f, 0.0f, 90.0f};
    std::vector<Vec4> points;
    for (int corner = 0; corner < 4; ++corner) {
        for (int step = 0; step <= kCornerSteps; ++step) {
            const float degrees = start[corner] + 90.0f * static_cast<float>(step) / kCornerSteps;
            const float t = degrees * 3.14159265f / 180.0f;
            points.push_back(Vec4{cx[corner] + radius * std::cos(t), cy[corner] + radius * std::sin(t), 0.0f, 0.0f});
        }
    }
    return points;
}

void drawPanelShadow(float alpha) {
    CCanvas& c = canvas();
    c.setTexturing(false);
    const float left = kPanelLeft + kFrameInsetPx;
    const float top = kPanelTop + kFrameInsetPx;
    const float right = kPanelLeft + kPanelSizePx - kFrameInsetPx;
    const float bottom = kPanelTop + kPanelSizePx - kFrameInsetPx;
    for (int i = kShadowLayers; i >= 1; --i) {
        const float grow = 2.0f * static_cast<float>(i);
        c.setColor(0.0f, 0.0f, 0.02f, kShadowLayerAlpha * alpha);
        std::vector<CanvasPoint> outline;
        for (const Vec4& p : roundedOutline(left - grow, top - grow + 4.0f, right + grow, bottom + grow + 4.0f,
                                            kFrameRadiusPx + grow)) {
            outline.push_back(CanvasPoint{p.x, p.y});
        }
        c.drawShape(CanvasShape::Polygon, outline, false);
    }
    c.setTexturing(true);
}

void roundedPanel(CTexture* texture, float alpha) {
    if (!texture || texture->width() == 0) return;
    CCanvas& c = canvas();
    c.setTexturing(true);
    c.bindTexture(*texture);
    c.setColor(1.0f, 1.0f, 1.0f, alpha);
    const float inset = kFrameInsetPx - 2.0f;  // keep the whole gold rim
    std::vector<CanvasPoint> outline;
    for (const Vec4& p : roundedOutline(kPanelLeft + inset, kPanelTop + inset, kPanelLeft + kPanelSizePx - inset,
                                        kPanelTop + kPanelSizePx - inset, kFrameRadiusPx + 2.0f)) {
        // (0, 1) at the top-left corner of the picture, (1, 0) at the bottom-right.
        outline.push_back(CanvasPoint{p.x, p.y, 0.0f, (p.x - kPanelLeft) / kPanelSizePx,
                                      1.0f - (p.y - kPanelTop) / kPanelSizePx});
    }
    c.drawShape(CanvasShape::Polygon, outline, true);
}

// The panel's picture carries a gold star emblem, right for a won level. A lost
// level covers the star with a red cross in a red ring, so the two outcomes
// differ at a glance and not only by their words.
constexpr float kEmblemX = 400.0f;
constexpr float kEmblemY = 145.0f;
constexpr float kEmblemInnerRadius = 31.0f;
constexpr float kEmblemRingRadius = 56.0f;
constexpr float kEmblemCrossHalf = 17.0f;

void drawOutcomeEmblem(bool won, float alpha) {
    if (won) return;
    constexpr int kSegments = 48;
    constexpr float kTurn = 6.2831853f;
    CCanvas& c = canvas();
    c.setTexturing(false);
    c.setColor(0.03f, 0.08f, 0.18f, alpha);
    std::vector<CanvasPoint> disc{CanvasPoint{kEmblemX, kEmblemY}};
    for (int i = 0; i <= kSegments; ++i) {
        const float t = kTurn * static_cast<float>(i) / kSegments;
        disc.push_back(
            CanvasPoint{kEmblemX + kEmblemInnerRadius * std::cos(t), kEmblemY + kEmblemInnerRadius * std::sin(t)});
    }
    c.drawShape(CanvasShape::Fan, disc, false);
    c.setColor(0.95f, 0.2f, 0.15f, alpha);
    c.setLineWidth(4.0f);
    std::vector<CanvasPoint> ring;
    for (int i = 0; i < kSegments; ++i) {
        const float t = kTurn * static_cast<float>(i) / kSegments;
        ring.push_back(
            CanvasPoint{kEmblemX + kEmblemRingRadius * std::cos(t), kEmblemY + kEmblemRingRadius * std::sin(t)});
    }
    c.drawShape(CanvasShape::LineLoop, ring, false);
    c.setLineWidth(7.0f);
    drawCrossLines(kEmblemX, kEmblemY, kEmblemCrossHalf);
    c.setLineWidth(1.0f);
    c.setTexturing(true);
    white(alpha);
}

}  // namespace

void drawCrossLines(float cx, float cy, float halfSize) {
    canvas().drawShape(CanvasShape::Lines,
                       {{cx - halfSize, cy - halfSize}, {cx + halfSize, cy + halfSize}, {cx + halfSize, cy - halfSize},
                        {cx - halfSize, cy + halfSize}},
                       false);
}

// Everything the board's bottom layer looks like: the shake and, for every
// cell, its state, fade and place. While these stay the same the canvas may
// show the layer as it kept it instead of drawing it again. Each cell is a
// part of the layer, in the area its background covers, so a cell that
// changes is drawn again alone.
std::vector<float> boardLayerSignature(const CField& field, const CGameResources& art, std::vector<LayerPart>& parts) {
    const Vec4 shake = field.shaker().offset();
    std::vector<float> signature{shake.x, shake.y, shake.z};
    signature.reserve(3 + field.cells().size() * 5);
    for (const CellPos& cell : field.cells()) {
        CCellBack* back = field.cellBackAt(cell.row, cell.col);
        const Vec4& at = back->position();
        const size_t first = signature.size();
        signature.insert(signature.end(),
                         {static_cast<float>(back->state()), back->alpha(), at.x, at.y, at.z});
        if (const CSheetSprite* sprite = cellBackSprite(*back, &art))
            addPart(parts, areaAround(at, shake, sprite->frameWidth(), sprite->frameHeight()), first,
                    signature.size());
    }
    return signature;
}

// A 1024 by 1024 picture centred on the screen: its overhang hides the edges
// while the board shakes. The cell backgrounds lie on it, shaken with the
// board; the two make one layer that changes only when a cell does.
bool drawFieldBackground(const CField& field, const std::vector<ScreenArea>& drawnAfterBoard) {
    const CGameResources* art = gameResources();
    if (!art) return false;
    const std::vector<CounterText> texts = counterTexts(field, *art);
    const bool withCounters = !boardDrawsNear(field, *art, counterAreas(texts), drawnAfterBoard);
    std::vector<LayerPart> parts;
    std::vector<float> signature = boardLayerSignature(field, *art, parts);
    signature.push_back(withCounters ? 1.0f : 0.0f);
    if (withCounters) addCounterLook(signature, parts, field, texts);
    CCanvas& c = canvas();
    if (c.beginLayer(signature, parts)) {
        do {
            c.setDepthTest(false);
            white();
            texturedQuad(art->background(), -112.0f, -212.0f, 912.0f, 812.0f, 0.0f, 1.0f, 1.0f, 0.0f);
            c.setTexturing(false);
            c.setTexturing(true);
            c.pushTransform();
            const Vec4 shake = field.shaker().offset();
            c.translate(shake.x, shake.y, shake.z);
            drawCellBackgrounds(field, *art);
            c.popTransform();
            if (withCounters) {
                drawStreakMeter(field, *art);
                drawCounters(texts, *art);
            }
        } while (c.nextLayerPass());
    }
    c.endLayer();
    return withCounters;
}

void drawField(CField& field, int decorationRounds, bool countersKept) {
    const CGameResources* art = gameResources();
    if (!art) return;
    // A flat board drawn in painter's order: everything lies at depth 0.
    CCanvas& c = canvas();
    c.setDepthTest(false);
    c.setTexturing(true);
    c.pushTransform();
    const Vec4 shake = field.shaker().offset();
    c.translate(shake.x, shake.y, shake.z);
    drawIdleBlink(field, *art);
    for (int round = 0; round < decorationRounds; ++round) {
        spawnPathTrail(field, field.host());
        spawnPickedBallSparkles(field, field.host());
    }
    drawPreviews(field, *art);
    drawBalls(field, *art);
    c.popTransform();
    if (!countersKept) {
        drawStreakMeter(field, *art);
        drawCounters(counterTexts(field, *art), *art);
    }
    white();
}

void drawFieldStatistics(const CField& field, int livesBeforeLoss) {
    const CGameResources* art = gameResources();
    if (!art || field.state() != CField::Over) return;
    const float a = field.panelAlpha();
    canvas().setDepthTest(false);
    blendNormally();
    white(a);
    drawPanelShadow(a);
    white(a);
    roundedPanel(art->statisticsPanel(), a);
    drawOutcomeEmblem(field.levelCompleted(), a);
    for (const PanelText& text : statisticsPanelTexts(field, livesBeforeLoss)) {
        const Color& c = text.colour;
        if (text.centred) {
            drawCentredText(*art, text.text, text.size, text.x, text.y, c.r, c.g, c.b, c.a * a);
        } else {
            canvas().drawText(*art, text.text.c_str(), text.size, text.x, text.y, 0.0f, c.r, c.g, c.b, c.a * a);
        }
    }
    white();
}

void drawPreviewMap(const CField& field) {
    const CGameResources* art = gameResources();
    if (!art) return;
    white();
    canvas().setTexturing(true);
    texturedQuad(art->smallBackground(), 0.0f, 0.0f, 800.0f, 600.0f, 0.109375f, 0.79296875f, 0.890625f,
                 0.20703125f);
    CSheetSprite* cells = art->cellBackSmall();
    if (!cells) return;
    cells->setBlend(true);
    cells->m_upright = true;
    canvas().setDepthTest(false);
    for (const CellPos& cell : field.cells()) {
        const CCellBack* back = field.cellBackAt(cell.row, cell.col);
        cells->setGroup(previewCellGroup(back->state()));
        drawSpriteAt(*cells, back->position());
    }
}
