/*
 * Tracks which widget of an ordered list has the keyboard focus and turns keys into moves or
 * activations. m_index remembers the place and m_shown whether the mark is visible; hiding the
 * mark keeps the place, so show() can resume there. Each lookup goes through usableFrom(), which
 * skips widgets that cannot take the focus at that moment. The ring holds plain pointers, so the
 * widgets must outlive it or be replaced through setOrder().
 */
#include "ui/focus_ring.h"

#include <utility>

#include "app/input_codes.h"
#include "graphics/canvas.h"
#include "ui/widget_geometry.h"

bool CFocusRing::s_keyboardInUse = false;

namespace {

// One frame of four bars around the box, `margin` outside it.
void drawFrame(const FocusBox& box, float margin, float thickness, float r, float g, float b, float a) {
    const float left = box.x - margin;
    const float top = box.y - margin;
    const float right = box.x + box.width + margin;
    const float bottom = box.y + box.height + margin;
    const float t = thickness;
    const auto bar = [](float l, float tp, float rt, float bt) {
        return std::vector<CanvasPoint>{{l, tp}, {l, bt}, {rt, bt}, {rt, tp}};
    };
    std::vector<CanvasPoint> quads;
    // The side bars stop short of the top and bottom bars, because overlapping translucent corners
    // would come out stronger than the rest.
    for (const auto& part : {bar(left, top, right, top + t), bar(left, bottom - t, right, bottom),
                             bar(left, top + t, left + t, bottom - t), bar(right - t, top + t, right, bottom - t)})
        quads.insert(quads.end(), part.begin(), part.end());
    CCanvas& c = canvas();
    c.setColor(r, g, b, a);
    c.drawShape(CanvasShape::Quads, quads, false);
}

}  // namespace

void CFocusRing::setOrder(std::vector<CPlacedWidget*> widgets, std::size_t defaultIndex) {
    m_widgets = std::move(widgets);
    m_default = defaultIndex < m_widgets.size() ? static_cast<int>(defaultIndex) : 0;
    m_index = -1;
    m_shown = false;
}

int CFocusRing::usableFrom(int start, int step) const {
    const int count = static_cast<int>(m_widgets.size());
    if (count == 0) return -1;
    // The remainder of a negative number is negative in C++, so count is added: start -1 with four
    // widgets becomes 3.
    int index = ((start % count) + count) % count;
    // At most one full round, so the search ends even when no widget can take the focus.
    for (int tried = 0; tried < count; ++tried) {
        if (m_widgets[static_cast<std::size_t>(index)]->canTakeFocus()) return index;
        index = (index + step + count) % count;
    }
    return -1;
}

// m_index itself is not changed here, so the mark returns to a hidden widget once that can take
// the focus again.
CPlacedWidget* CFocusRing::focused() const {
    if (!m_shown || m_index < 0) return nullptr;
    // A widget that has just been hidden (the help's last Next) hands the
    // mark back to the one before it.
    const int index = usableFrom(m_index, -1);
    return index < 0 ? nullptr : m_widgets[static_cast<std::size_t>(index)];
}

void CFocusRing::show() {
    if (m_index < 0) m_index = m_default;
    // From the default the search goes forward; from a remembered widget it goes back, as in
    // focused().
    m_index = usableFrom(m_index, m_index == m_default ? 1 : -1);
    m_shown = m_index >= 0;
}

void CFocusRing::move(int step) {
    // Steps from the widget that visibly has the mark, which may lie before m_index if that one
    // was hidden.
    const int current = usableFrom(m_index, -1);
    if (current < 0) return;
    m_index = usableFrom(current + step, step);
}

void CFocusRing::focus(CPlacedWidget* widget) {
    for (std::size_t i = 0; i < m_widgets.size(); ++i) {
        if (m_widgets[i] != widget) continue;
        m_index = static_cast<int>(i);
        // A widget that cannot take the focus is still remembered, but the mark stays hidden.
        m_shown = widget->canTakeFocus();
        return;
    }
}

bool CFocusRing::onKeyDown(int virtualKey, bool shiftHeld) {
    if (m_widgets.empty()) return false;
    int step = 0;
    switch (virtualKey) {
    case VirtualKey::kTab: step = shiftHeld ? -1 : 1; break;
    case VirtualKey::kLeft:
    case VirtualKey::kUp: step = -1; break;
    case VirtualKey::kRight:
    case VirtualKey::kDown: step = 1; break;
    default: break;
    }
    CPlacedWidget* widget = focused();
    if (widget != nullptr && virtualKey != VirtualKey::kTab) {
        // The focused widget has first claim on keys. Returning false leaves a kept key to the
        // window, so Left in an edit box does not move the mark. Tab skips this, so it can leave
        // any widget.
        if (widget->keepsKey(virtualKey)) return false;
        if (widget->onFocusedKey(virtualKey)) return true;
    }
    if (step != 0) {
        s_keyboardInUse = true;
        // The first focus key only shows where the focus is.
        if (widget == nullptr) show();
        else move(step);
        return true;
    }
    const bool press = virtualKey == VirtualKey::kEnter || (m_spaceActivates && virtualKey == VirtualKey::kSpace);
    return press && widget != nullptr && widget->activateByKey();
}

void CFocusRing::onMouseUsed() {
    m_shown = false;
    s_keyboardInUse = false;
}

void CFocusRing::onWindowShown() {
    m_shown = false;
    if (s_keyboardInUse) show();
}

// A soft amber glow with a bright core and a dark inner edge: it reads on the
// light and the dark parts of every window background.
void CFocusRing::draw() const {
    const CPlacedWidget* widget = focused();
    if (widget == nullptr) return;
    const FocusBox box = widget->focusBox();
    CCanvas& c = canvas();
    c.setTexturing(false);
    c.setAlphaTest(false);
    c.setBlend(CanvasBlend::Alpha);
    // Drawn from the outside in: the glow covers 9 to 3 units outside the box, the core 5 to 2 and
    // the dark edge 2 to 1, so the core must come after the glow it overlaps.
    drawFrame(box, 9.0f, 6.0f, 1.0f, 0.75f, 0.1f, 0.35f);
    drawFrame(box, 5.0f, 3.0f, 1.0f, 0.93f, 0.45f, 1.0f);
    drawFrame(box, 2.0f, 1.0f, 0.1f, 0.05f, 0.0f, 0.7f);
    c.setColor(1.0f, 1.0f, 1.0f, 1.0f);
    c.setBlend(CanvasBlend::Off);
    c.setTexturing(true);
}
