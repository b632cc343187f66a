/*
 * Converts each axis on its own, from the window's client size to the logical size.
 */
#include "ui/screen_coordinates.h"

#include "app/application.h"

namespace {

int scaled(int position, int clientSize, int logicalSize) {
    if (clientSize <= 0 || logicalSize <= 0) return position;
    // A client width of 1600 for 800 units gives 2 pixels per unit, so pixel 401 becomes 200.5 and
    // is cut to 200.
    const float pixelsPerUnit = static_cast<float>(clientSize) / static_cast<float>(logicalSize);
    return static_cast<int>(static_cast<float>(position) / pixelsPerUnit);
}

}  // namespace

CPoint clientToLogical(int clientX, int clientY, int logicalWidth, int logicalHeight) {
    const CApplication* app = CApplication::get();
    const int clientWidth = app != nullptr ? app->clientWidth() : 0;
    const int clientHeight = app != nullptr ? app->clientHeight() : 0;
    return {scaled(clientX, clientWidth, logicalWidth), scaled(clientY, clientHeight, logicalHeight)};
}
