// CFlyer: one decorative dragon of the menu windows. It flies in slow curves
// until its flight time runs out, then hovers on the spot, turning slowly,
// until its rest time runs out or the mouse cursor comes within 32 units, and
// takes off again. Pure decoration: it takes no input and changes nothing.
#pragma once

#include <memory>

#include "app/screen.h"
#include "graphics/sprite.h"

class CFlyer {
public:
    static constexpr float kStepUnitMs = 6.0f;
    static constexpr float kFlyingFps = 45.0f;
    static constexpr float kHoveringFps = 10.0f;
    static constexpr float kTakeOffDistance = 32.0f;

    // Draws its flight and rest times from the game's random generator.
    CFlyer(std::unique_ptr<CSprite> sprite, float x, float y, float z, float w, float speed, float turn);

    // Reads the pointer position from the application's input.
    void update(float elapsedMs);
    // The pointer in client pixels; far from every dragon when there is no
    // window.
    static CPoint pointerPosition();
    // The same with the pointer position (client pixels) given.
    void update(float elapsedMs, CPoint cursor);
    // Shadow, then body; nothing while the dragons option is off.
    void draw() const;

    bool isFlying() const { return m_flightTimeMs > 0.0f; }

    std::unique_ptr<CSprite> m_sprite;
    float m_x;
    float m_y;
    float m_z;
    float m_w;   // carried along, not used
    float m_speed;             // distance per step unit of 6 ms
    float m_heading = 0.0f;    // degrees; 0 points up the screen
    float m_turn;              // degrees per step unit
    float m_flightTimeMs;
    float m_restTimeMs;

private:
    void fly(float elapsedMs, float steps);
    void hover(float elapsedMs, float steps, CPoint cursor);
    void turnBy(float degrees);
    void drawAt(float x, float y, float scale, bool shadow) const;
};
