// The sound device as the sound effect manager and the music player see it:
// a mixer, and something that plays it. The process-wide output plays through
// an SDL audio device; tests use an output that nothing plays and pull the
// mixer themselves.
#pragma once

#include "sound/mixer.h"

class CAudioOutput {
public:
    virtual ~CAudioOutput() = default;

    // Opens the device if it is not open yet; true when a device now plays
    // the mixer. Without a device (or under a driver that has none) the game
    // runs silently: open returns false and nothing blocks.
    virtual bool open() = 0;
    virtual void close() = 0;
    virtual bool isOpen() const = 0;

    CMixer& mixer() { return m_mixer; }

private:
    CMixer m_mixer;
};

// The output of the running program (44100 Hz, 16-bit, stereo).
CAudioOutput& audioOutput();
