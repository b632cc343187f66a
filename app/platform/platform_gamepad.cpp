/*
 * Turns game controller events into virtual key codes. GamepadInput opens and closes controllers
 * as they come and go and passes button and stick events to GamepadKeys, which answers with the
 * key pressed or 0. The D-pad and the stick share one held arrow, remembered with its source so
 * that letting go of one does not end the other's hold; repeatDue supplies the repeats while it
 * stays held.
 */
#include "app/platform/platform_gamepad.h"

#include <cstdlib>

#include "app/core/log.h"
#include "app/input_codes.h"

namespace {

int directionKey(int button) {
    switch (button) {
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return VirtualKey::kUp;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return VirtualKey::kDown;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return VirtualKey::kLeft;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return VirtualKey::kRight;
    default: return 0;
    }
}

int actionKey(int button) {
    switch (button) {
    case SDL_CONTROLLER_BUTTON_A: return VirtualKey::kEnter;
    case SDL_CONTROLLER_BUTTON_B: return VirtualKey::kEscape;
    case SDL_CONTROLLER_BUTTON_START: return VirtualKey::kApps;
    default: return 0;
    }
}

}  // namespace

// The newest arrow replaces the held one, whatever its source, and starts the longer wait before
// the first repeat.
int GamepadKeys::press(int key, Source source, unsigned nowMs) {
    m_heldKey = key;
    m_heldBy = source;
    m_nextRepeatMs = nowMs + kFirstRepeatMs;
    return key;
}

int GamepadKeys::buttonDown(int button, unsigned nowMs) {
    if (const int key = directionKey(button)) return press(key, Source::Pad, nowMs);
    // Action keys are not recorded as held, so they do not repeat.
    return actionKey(button);
}

void GamepadKeys::buttonUp(int button) {
    const int key = directionKey(button);
    // With Up and then Right pressed, letting go of Up leaves Right repeating.
    if (key != 0 && m_heldBy == Source::Pad && key == m_heldKey) {
        m_heldKey = 0;
        m_heldBy = Source::None;
    }
}

// The stronger of the two axes decides, so a slightly slanted push still
// means one arrow.
int GamepadKeys::stickKey() const {
    const int ax = std::abs(m_stickX);
    const int ay = std::abs(m_stickY);
    if (ax < kDeadZone && ay < kDeadZone) return 0;
    // A tie goes to the horizontal axis. SDL's vertical axis grows downwards, so a negative value
    // means up.
    if (ax >= ay) return m_stickX < 0 ? VirtualKey::kLeft : VirtualKey::kRight;
    return m_stickY < 0 ? VirtualKey::kUp : VirtualKey::kDown;
}

int GamepadKeys::axisMotion(int axis, int value, unsigned nowMs) {
    const int before = stickKey();
    if (axis == SDL_CONTROLLER_AXIS_LEFTX) {
        m_stickX = value;
    } else if (axis == SDL_CONTROLLER_AXIS_LEFTY) {
        m_stickY = value;
    } else {
        return 0;
    }
    const int now = stickKey();
    // Motion within the same direction is no new press; treating it as one would keep restarting
    // the repeat wait.
    if (now == before) return 0;
    if (now == 0) {
        if (m_heldBy == Source::Stick) {
            m_heldKey = 0;
            m_heldBy = Source::None;
        }
        return 0;
    }
    return press(now, Source::Stick, nowMs);
}

int GamepadKeys::repeatDue(unsigned nowMs) {
    // The signed difference survives the clock's wrap: due at 5 and now at 4294967290 gives -11,
    // not yet due.
    if (m_heldKey == 0 || static_cast<int>(nowMs - m_nextRepeatMs) < 0) return 0;
    // Counted from now, so a late call yields one repeat and no burst to catch up.
    m_nextRepeatMs = nowMs + kRepeatMs;
    return m_heldKey;
}

void GamepadKeys::releaseAll() {
    m_stickX = m_stickY = 0;
    m_heldKey = 0;
    m_heldBy = Source::None;
}

GamepadInput::GamepadInput() {
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        logMessage("No game controller support: %s", SDL_GetError());
        return;
    }
    // Must be set before the loop, because open() does nothing without it.
    m_started = true;
    for (int i = 0; i < SDL_NumJoysticks(); ++i) open(i);
}

GamepadInput::~GamepadInput() {
    for (auto& entry : m_open) SDL_GameControllerClose(entry.second);
    m_open.clear();
    if (m_started) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void GamepadInput::open(int deviceIndex) {
    if (!m_started || !SDL_IsGameController(deviceIndex)) return;
    const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
    if (id < 0 || m_open.count(id) != 0) return;  // the start already opened it
    SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
    if (controller == nullptr) {
        logMessage("Unable to open game controller %d: %s", deviceIndex, SDL_GetError());
        return;
    }
    const char* name = SDL_GameControllerName(controller);
    logMessage("Game controller: %s", name != nullptr ? name : "(no name)");
    m_open[id] = controller;
}

int GamepadInput::translate(const SDL_Event& e, unsigned nowMs) {
    switch (e.type) {
    case SDL_CONTROLLERDEVICEADDED:
        open(e.cdevice.which);
        return 0;
    case SDL_CONTROLLERDEVICEREMOVED: {
        // On removal SDL passes the instance id, which is the map's key; on arrival it passes a
        // device index.
        const auto found = m_open.find(e.cdevice.which);
        if (found != m_open.end()) {
            SDL_GameControllerClose(found->second);
            m_open.erase(found);
        }
        // A removed pad may never send its release, which would leave the arrow repeating.
        m_keys.releaseAll();
        return 0;
    }
    case SDL_CONTROLLERBUTTONDOWN: return m_keys.buttonDown(e.cbutton.button, nowMs);
    case SDL_CONTROLLERBUTTONUP:
        m_keys.buttonUp(e.cbutton.button);
        return 0;
    case SDL_CONTROLLERAXISMOTION: return m_keys.axisMotion(e.caxis.axis, e.caxis.value, nowMs);
    default: return 0;
    }
}
