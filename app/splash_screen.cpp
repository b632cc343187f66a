#include "app/splash_screen.h"

#include "app/application.h"
#include "files/resource_pack.h"
#include "graphics/canvas.h"
#include "graphics/texture.h"

namespace {

// The menu backgrounds are 1024 by 1024 pictures centred on the 800 by 600
// screen; the splash picture is drawn the same way.
constexpr float kQuadLeft = -112.0f;
constexpr float kQuadTop = -212.0f;
constexpr float kQuadRight = 912.0f;
constexpr float kQuadBottom = 812.0f;
constexpr float kAlphaTestThreshold = 0.5f;

}  // namespace

CSplashScreen::CSplashScreen() : m_picture(loadTexture(&mainPack(), kPictureFile, false, false)) {}

CSplashScreen::~CSplashScreen() = default;

void CSplashScreen::activate() {
    CScreen::activate();
    CApplication* app = CApplication::get();
    CCanvas& c = canvas();
    c.setDefaultState();
    // The splash is drawn before any blended sprite, which is what switches
    // this test off again.
    c.setAlphaTest(true, kAlphaTestThreshold);
    // The client size, which is the configured window size in a window and
    // the logical surface in full screen.
    app->setup2D(app->clientWidth(), app->clientHeight());
}

void CSplashScreen::draw() {
    CCanvas& c = canvas();
    c.clear(0.0f, 0.0f, 0.0f, 0.0f);
    if (!m_picture) return;
    c.pushTransform();
    c.setTexturing(true);
    c.bindTexture(*m_picture);
    c.drawShape(CanvasShape::Quads,
                {{kQuadLeft, kQuadTop, 0.0f, 0.0f, 1.0f},
                 {kQuadRight, kQuadTop, 0.0f, 1.0f, 1.0f},
                 {kQuadRight, kQuadBottom, 0.0f, 1.0f, 0.0f},
                 {kQuadLeft, kQuadBottom, 0.0f, 0.0f, 0.0f}},
                true);
    c.popTransform();
}
