// The background of one cell: how clean the cell is (its state, also the frame
// group drawn) and its fade in or out, which starts once a sweep delay has run
// out so boards appear and vanish from left to right.
#pragma once

#include <memory>

#include "app/core/vec4.h"
#include "game/rules/board_visual.h"

class CCellBack {
public:
    enum State { Dirty = 0, Worn = 1, Clean = 3, Locked = 4 };

    static constexpr float kFadeStepPerUpdate = 0.05f;

    CCellBack(const Vec4& position, int state);

    void update(float dtMs);
    void fadeOut() { m_alphaStep = -kFadeStepPerUpdate; }

    // One explosion on the cell: locked -> dirty, dirty -> worn, else clean.
    void cleanOneStep();
    bool needsCleaning() const { return m_state == Dirty || m_state == Worn || m_state == Locked; }

    int state() const { return m_state; }
    void setState(int state) { m_state = state; }
    const Vec4& position() const { return m_position; }
    float alpha() const { return m_alpha; }
    float alphaStep() const { return m_alphaStep; }
    float delay() const { return m_delay; }
    void setDelay(float delayMs) { m_delay = delayMs; }

    BoardVisual* visual() const { return m_visual.get(); }
    void setVisual(std::unique_ptr<BoardVisual> visual) { m_visual = std::move(visual); }

private:
    Vec4 m_position;
    int m_state = Dirty;
    float m_alpha = 0.0f;
    float m_alphaStep = kFadeStepPerUpdate;
    float m_delay = 0.0f;
    std::unique_ptr<BoardVisual> m_visual;
};
