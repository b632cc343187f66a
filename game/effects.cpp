#include "game/effects.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "game/game_resources.h"
#include "app/core/random.h"
#include "graphics/canvas.h"
#include "graphics/font.h"

namespace {

constexpr float kParticleBaseFade = 0.05f;
constexpr float kParticleFadeSpread = 0.0005f;
constexpr float kTextBaseFade = 0.02f;
constexpr float kTextFadeSpread = 0.0001f;
constexpr float kTextBaseDelayMs = 200.0f;

// Removes finished elements in one pass, keeping the order of the others
// (thousands of sparks live at once; erasing one by one would shift the list
// for every spark that goes).
template <typename T, typename Finished>
void removeFinished(std::vector<std::unique_ptr<T>>& list, Finished finished) {
    list.erase(std::remove_if(list.begin(), list.end(), [&](const std::unique_ptr<T>& e) { return finished(*e); }),
               list.end());
}

}  // namespace

CEffects::CEffects(const CSheetSprite* particlePrototype, const CFont* font)
    : m_particlePrototype(particlePrototype), m_font(font) {}

void CEffects::spawnParticle(float size, float x, float y, float z, float w, float vx, float vy, float vz,
                             float vw) {
    auto particle = std::make_unique<CParticle>();
    particle->fade = kParticleBaseFade + kParticleFadeSpread * static_cast<float>(DecorRandom::below(100));
    particle->sprite = m_particlePrototype ? std::make_unique<CSheetSprite>(*m_particlePrototype)
                                           : std::make_unique<CSheetSprite>(nullptr, std::string());
    CSheetSprite& sprite = *particle->sprite;
    sprite.m_position = Vec4{x, y, z, w};
    sprite.setGroup(DecorRandom::below(sprite.groups()));
    sprite.setFrame(DecorRandom::below(sprite.frames()));
    sprite.setBlend(true);
    sprite.m_upright = true;
    if (size > 0.0f) sprite.setFrameSize(size, size);
    particle->velocity = Vec4{vx, vy, vz, vw};
    m_particles.push_back(std::move(particle));
}

float CEffects::textWidth(const CFloatingText& text) const {
    if (m_font) return m_font->textWidth(text.text.c_str(), text.size);
    return kFallbackCharWidthOfSize * text.size * static_cast<float>(text.text.size());
}

// Lines that explode together put their points on neighbouring cells, and a
// ball in two lines scores twice on one cell: numbers drawn over each other
// read as one long number. A new text that would overlap one still showing
// goes up above it, as often as needed.
void CEffects::moveClearOfOtherTexts(CFloatingText& text) const {
    const float width = textWidth(text);
    for (size_t tries = 0; tries <= m_texts.size(); ++tries) {
        const CFloatingText* blocking = nullptr;
        for (const auto& other : m_texts) {
            const float dx = std::fabs(other->position.x - text.position.x);
            const float dy = std::fabs(other->position.y - text.position.y);
            // Numbers closer than half a character read as one.
            const float clear = kClearGapOfSize * text.size;
            if (dx < (width + textWidth(*other)) / 2.0f + clear && dy < (text.size + other->size) / 2.0f) {
                blocking = other.get();
                break;
            }
        }
        if (!blocking) return;
        text.position.y = blocking->position.y - (blocking->size + text.size) / 2.0f;
    }
}

void CEffects::spawnText(const std::string& text, float x, float y, float z, float w, float size, float vx,
                         float vy, float vz, float vw, float r, float g, float b, float a) {
    auto floating = std::make_unique<CFloatingText>();
    floating->text = text;
    floating->colour = Color{r, g, b, a};
    floating->fade = kTextBaseFade + kTextFadeSpread * static_cast<float>(DecorRandom::below(500));
    floating->delayMs = kTextBaseDelayMs + static_cast<float>(DecorRandom::below(400));
    floating->position = Vec4{x, y + size * 0.5f, z, w};
    floating->velocity = Vec4{vx, vy, vz, vw};
    floating->size = size;
    moveClearOfOtherTexts(*floating);
    m_texts.push_back(std::move(floating));
}

void CEffects::update(float elapsedMs) {
    updateParticles(elapsedMs);
    updateTexts(elapsedMs);
    m_decorationMs = std::min(m_decorationMs + std::max(elapsedMs, 0.0f),
                              kMostDecorationRounds * kMsPerDecorationRound);
}

int CEffects::takeDecorationRounds() {
    // A frame of exactly one period must not come out a hair short of it.
    constexpr float kRoundingSlackMs = 0.01f;
    const int rounds = static_cast<int>((m_decorationMs + kRoundingSlackMs) / kMsPerDecorationRound);
    m_decorationMs = std::max(0.0f, m_decorationMs - static_cast<float>(rounds) * kMsPerDecorationRound);
    return rounds;
}

// A particle slows down as it fades: its speed is scaled by its life.
void CEffects::updateParticles(float elapsedMs) {
    const float k = elapsedMs * (1.0f / kMsPerStep);
    for (auto& particle : m_particles) {
        Vec4& at = particle->sprite->m_position;
        at.x += k * particle->velocity.x * particle->life;
        at.y += k * particle->velocity.y * particle->life;
        at.z += k * particle->velocity.z * particle->life;
        particle->life -= k * particle->fade;
    }
    removeFinished(m_particles, [](const CParticle& p) { return p.life < 0.0f; });
}

// Texts move once per update whatever its length; only the fading follows time.
void CEffects::updateTexts(float elapsedMs) {
    for (auto& text : m_texts) {
        text->delayMs -= elapsedMs;
        if (text->delayMs < 0.0f) text->colour.a -= elapsedMs * (1.0f / kMsPerStep) * text->fade;
        const Vec4& v = text->velocity;
        text->position.x += v.x;
        text->position.y += v.y;
        text->position.z += v.z;
        text->size += 0.5f * std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    }
    removeFinished(m_texts, [](const CFloatingText& t) { return t.colour.a < 0.0f; });
}

void CEffects::draw() const {
    // Everything lies at depth 0 and is drawn in list order.
    canvas().setDepthTest(false);
    drawParticles();
    if (!m_font) return;
    for (const auto& text : m_texts) {
        const float left = text->position.x - 0.5f * m_font->textWidth(text->text.c_str(), text->size);
        const Color& c = text->colour;
        canvas().drawText(*m_font, text->text.c_str(), text->size, left, text->position.y, text->position.z, c.r, c.g,
                          c.b, c.a);
    }
    canvas().setColor(1.0f, 1.0f, 1.0f, 1.0f);
}

// Each particle is its sprite drawn additively at its position in the colour
// (r, g, b, life). All of them share the particle picture, so they go out as
// one batch: thousands of sparks live at once, and a draw call of their own
// each would cost the software renderer more than the pixels do. Square ones
// (all the board makes) go as squares, which the canvas may send as one
// point each; adding is order-free, so the split changes no pixel.
void CEffects::drawParticles() const {
    if (m_particles.empty()) return;
    CTexture* picture = m_particles.front()->sprite->texture();
    if (!picture) return;
    CCanvas& c = canvas();
    c.bindTexture(*picture);
    c.setTexturing(true);
    c.setBlend(CanvasBlend::Additive);
    c.setAlphaTest(false);
    m_squares.clear();
    m_corners.clear();
    for (const auto& particle : m_particles) {
        const CSheetSprite& sprite = *particle->sprite;
        if (!sprite.m_visible || sprite.frames() <= 0 || sprite.groups() <= 0) continue;
        const auto cell = sprite.cell(sprite.frame(), sprite.group());
        const float tTop = sprite.m_upright ? cell.t1 : cell.t0;
        const float tBottom = sprite.m_upright ? cell.t0 : cell.t1;
        const float width = sprite.frameWidth();
        const float height = sprite.frameHeight();
        const Vec4& at = sprite.m_position;
        const float r = particle->r, g = particle->g, b = particle->b, a = particle->life;
        if (width == height) {
            m_squares.push_back(CanvasSquare{at.x, at.y, at.z, width, cell.s0, tTop, cell.s1, tBottom, r, g, b, a});
            continue;
        }
        const float halfW = width / 2.0f;
        const float halfH = height / 2.0f;
        m_corners.push_back(CanvasPoint{at.x - halfW, at.y - halfH, at.z, cell.s0, tTop, r, g, b, a});
        m_corners.push_back(CanvasPoint{at.x + halfW, at.y - halfH, at.z, cell.s1, tTop, r, g, b, a});
        m_corners.push_back(CanvasPoint{at.x + halfW, at.y + halfH, at.z, cell.s1, tBottom, r, g, b, a});
        m_corners.push_back(CanvasPoint{at.x - halfW, at.y + halfH, at.z, cell.s0, tBottom, r, g, b, a});
    }
    if (!m_squares.empty()) c.drawSquares(m_squares);
    if (!m_corners.empty()) c.drawShape(CanvasShape::Quads, m_corners, true, true);
    c.setBlend(CanvasBlend::Off);
    c.setTexturing(false);
    c.setColor(1.0f, 1.0f, 1.0f, 1.0f);
}

CObjectSlot<CEffects>& effectsSlot() {
    static CObjectSlot<CEffects> slot("the effects manager");
    return slot;
}

CEffects* effects() { return effectsSlot().find(); }
