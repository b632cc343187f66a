// CEffects: the one manager of short-lived decorations on the game screen:
// glowing particles (explosion sparks, the path trail, rings) and floating
// texts (points awarded, "CELL LOCKED"). It moves, fades and draws them and
// deletes each one once it has faded out.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/core/owned.h"
#include "app/core/vec4.h"
#include "graphics/canvas.h"
#include "graphics/sheet_sprite.h"

class CFont;

class CParticle {
public:
    virtual ~CParticle() = default;

    float r = 1.0f, g = 1.0f, b = 1.0f;
    float life = 1.0f;  // also the drawing alpha; finished below 0
    float fade = 0.0f;  // life lost per 30 ms
    std::unique_ptr<CSheetSprite> sprite;  // its position is the particle's
    Vec4 velocity;      // units per 30 ms at full life; w unused
};

class CFloatingText {
public:
    virtual ~CFloatingText() = default;

    std::string text;
    Color colour;        // finished once the alpha is below 0
    float fade = 0.0f;   // alpha lost per 30 ms once the delay has run out
    float delayMs = 0.0f;
    Vec4 position;       // x is the horizontal centre
    Vec4 velocity;       // units per update, not scaled by time
    float size = 0.0f;
};

class CEffects {
public:
    static constexpr float kMsPerStep = 30.0f;
    // Without a font (headless) a character is taken as this share of the size.
    static constexpr float kFallbackCharWidthOfSize = 0.6f;
    // The least gap, as a share of the size, that keeps two numbers apart.
    static constexpr float kClearGapOfSize = 0.5f;

    // The particle sprite and the font may be missing (headless tests): the
    // particles then carry an empty sprite and nothing is drawn.
    CEffects(const CSheetSprite* particlePrototype, const CFont* font);

    void spawnParticle(float size, float x, float y, float z, float w, float vx, float vy, float vz, float vw);
    void spawnText(const std::string& text, float x, float y, float z, float w, float size, float vx, float vy,
                   float vz, float vw, float r, float g, float b, float a);

    void update(float elapsedMs);
    void draw() const;

    // The board's path trail and the picked ball's sparkles come in rounds,
    // one round per kMsPerDecorationRound of the time update() was given, not
    // one per drawn frame: how many sparks glow then follows the time and not
    // the frame rate, and a paused game (no updates) spawns none. The rate is
    // that of the frame cap the look was made at. At most
    // kMostDecorationRounds wait, so a stalled frame brings no burst.
    // Answers the rounds due and takes them.
    static constexpr float kMsPerDecorationRound = 1000.0f / 60.0f;
    static constexpr int kMostDecorationRounds = 2;
    int takeDecorationRounds();

    const std::vector<std::unique_ptr<CParticle>>& particles() const { return m_particles; }
    const std::vector<std::unique_ptr<CFloatingText>>& texts() const { return m_texts; }

private:
    void updateParticles(float elapsedMs);
    void updateTexts(float elapsedMs);
    float textWidth(const CFloatingText& text) const;
    void moveClearOfOtherTexts(CFloatingText& text) const;
    void drawParticles() const;

    const CSheetSprite* m_particlePrototype;
    const CFont* m_font;
    std::vector<std::unique_ptr<CParticle>> m_particles;
    std::vector<std::unique_ptr<CFloatingText>> m_texts;
    float m_decorationMs = 0.0f;
    // Kept between frames so drawing thousands of sparks allocates nothing.
    mutable std::vector<CanvasSquare> m_squares;
    mutable std::vector<CanvasPoint> m_corners;
};

// The program's manager, made from the game resources and held by its owner
// as a CProgramEffects; the game screen draws the one it is given, and the
// board's effects reach it through effects() (null while none is held).
CObjectSlot<CEffects>& effectsSlot();
using CProgramEffects = COwned<CEffects, effectsSlot>;
CEffects* effects();
