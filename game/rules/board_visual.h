// A slot for whatever the drawing code keeps with a board object (a sprite
// instance and its animation). The rules never look inside; the object owns it
// so it goes away with the ball, cell background or path marker.
#pragma once

class BoardVisual {
public:
    virtual ~BoardVisual() = default;
};
