// The board's window on the running game: sound effects through the sound
// manager, particles and floating texts through the particle manager, the
// pointer from the application's input and the highest level reached in the
// configuration. One object serves every board.
#pragma once

#include "game/rules/field_host.h"

class CGameFieldHost : public FieldHost {
public:
    // Board sounds always start from the beginning and never loop.
    void playSound(int number) override;
    bool isSoundPlaying(int number) const override;
    void spawnParticle(float size, const Vec4& position, const Vec4& velocity) override;
    void spawnText(const std::string& text, const Vec4& position, float size, const Vec4& velocity,
                   const Color& colour) override;
    // Refreshes the input devices and reads the cursor in client pixels.
    void pointerPosition(int& x, int& y) const override;
    void raiseHighestLevel(int level) override;
};

CGameFieldHost& gameFieldHost();
