// What the board needs from the world around it: sound effects, particles,
// floating texts, the mouse pointer and the player's progress. The game layer
// answers with the real managers; tests record the calls. Every operation has a
// do-nothing default, so a board with no host (the simulator) runs silently.
#pragma once

#include <string>

#include "app/core/vec4.h"

class FieldHost {
public:
    virtual ~FieldHost() = default;

    // Sound effects by number (the board's are in board_sounds.h).
    virtual void playSound(int /*number*/) {}
    virtual bool isSoundPlaying(int /*number*/) const { return false; }

    // A free particle; size 0 keeps the particle sprite's own size.
    virtual void spawnParticle(float /*size*/, const Vec4& /*position*/, const Vec4& /*velocity*/) {}

    // A text that floats up and fades; x of the position is the text's centre.
    virtual void spawnText(const std::string& /*text*/, const Vec4& /*position*/, float /*size*/,
                           const Vec4& /*velocity*/, const Color& /*colour*/) {}

    // The mouse pointer in logical pixels, for the path preview. The default
    // lies far outside every board.
    virtual void pointerPosition(int& x, int& y) const {
        x = -100000;
        y = -100000;
    }

    // A board built for play tells the player's profile that this level has
    // been reached, so the level choice window can offer it.
    virtual void raiseHighestLevel(int /*level*/) {}

    // The host every board uses when it is given none.
    static FieldHost& null();
    // Nothing is shown or heard: a board may skip working out what only the
    // host would see, as long as it draws the same random numbers.
    bool isNull() const { return this == &null(); }
};
