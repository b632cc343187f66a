// Game controllers as keys. The D-pad and the left stick press the arrow
// keys (held, they repeat like a keyboard's keys), A presses Enter, B
// Escape and Start the menu key, so every screen that answers the keyboard
// answers a controller as well. Buttons and axes are numbered as the
// windowing library numbers a standard controller's.
#pragma once

#include <SDL.h>

#include <map>

class GamepadKeys {
public:
    // A stick this close to its centre (of 32767) counts as let go.
    static constexpr int kDeadZone = 10000;
    // Held in one direction: the first repeat after this, then one every
    // kRepeatMs, as keyboards repeat.
    static constexpr unsigned kFirstRepeatMs = 400;
    static constexpr unsigned kRepeatMs = 130;

    // The virtual key a button press stands for now (0: none).
    int buttonDown(int button, unsigned nowMs);
    void buttonUp(int button);
    // The virtual key a move of an axis presses now (0: none): a stick
    // leaving the dead zone, or turning to another direction.
    int axisMotion(int axis, int value, unsigned nowMs);
    // The direction still held presses its key again when a repeat is due.
    int repeatDue(unsigned nowMs);
    // A controller went away: nothing is held any more.
    void releaseAll();

private:
    enum class Source { None, Pad, Stick };
    int stickKey() const;
    int press(int key, Source source, unsigned nowMs);

    int m_stickX = 0;
    int m_stickY = 0;
    int m_heldKey = 0;  // the direction key that repeats
    Source m_heldBy = Source::None;
    unsigned m_nextRepeatMs = 0;
};

// The controllers plugged in: opened at start and as they are plugged in,
// closed as they are pulled out; their events become keys.
class GamepadInput {
public:
    // Starts the library's controller support and opens what is plugged in.
    GamepadInput();
    ~GamepadInput();
    GamepadInput(const GamepadInput&) = delete;
    GamepadInput& operator=(const GamepadInput&) = delete;

    // The virtual key a controller event presses (0: none, or not a
    // controller event); plug and unplug events open and close controllers.
    int translate(const SDL_Event& e, unsigned nowMs);
    int repeatDue(unsigned nowMs) { return m_keys.repeatDue(nowMs); }
    size_t openCount() const { return m_open.size(); }

private:
    void open(int deviceIndex);

    bool m_started = false;
    GamepadKeys m_keys;
    std::map<SDL_JoystickID, SDL_GameController*> m_open;
};
