// The path marker of one cell. It brightens while the cell lies on the path
// shown to the player and fades otherwise; the drawn trail follows the markers
// that are brightening.
#pragma once

#include <memory>

#include "app/core/vec4.h"
#include "game/rules/board_visual.h"

class CPathPoint {
public:
    static constexpr float kShownStepPerUpdate = 0.04f;
    static constexpr float kHiddenStepPerUpdate = -0.04f;

    explicit CPathPoint(const Vec4& position) : m_position(position) {}

    // Per update, not scaled by time.
    void update();

    const Vec4& position() const { return m_position; }
    float alpha() const { return m_alpha; }
    float alphaStep() const { return m_alphaStep; }
    void setAlphaStep(float step) { m_alphaStep = step; }
    bool isShown() const { return m_alphaStep > 0.0f; }

    BoardVisual* visual() const { return m_visual.get(); }
    void setVisual(std::unique_ptr<BoardVisual> visual) { m_visual = std::move(visual); }

private:
    Vec4 m_position;
    float m_alpha = 0.0f;
    float m_alphaStep = -0.01f;
    std::unique_ptr<BoardVisual> m_visual;
};
