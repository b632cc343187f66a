// CWidget: the common interface of every widget and screen. Events, the frame
// update and drawing reach widgets through these eleven operations; derived
// classes keep this order and append their own operations after it.
#pragma once

class CWidget {
public:
    virtual ~CWidget() = default;

    // Mouse positions are in the receiver's coordinates; flags are MouseFlag bits.
    // A true result means the widget took the event.
    virtual bool onMouseMove(int x, int y, unsigned flags);
    virtual bool onLButtonUp(int x, int y, unsigned flags);
    virtual bool onRButtonUp(int x, int y, unsigned flags);
    virtual bool onLButtonDown(int x, int y, unsigned flags);
    virtual void onKeyDown(int virtualKey);
    virtual void onChar(int code, int repeatCount);
    // A child widget calls this on its owner when it is activated.
    virtual void onCommand(CWidget* sender);
    virtual void update(float elapsedMs);
    virtual void draw();
    virtual void reset();
};
