#include "app/splash_screen.h"

#include <GL/gl.h>

#include "app/application.h"
#include "files/resource_pack.h"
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
    glClearColor(1.0f, 1.0f, 1.0f, 1.0f);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_TEXTURE_2D);
    glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
    // The splash is drawn before any blended sprite, which is what switches
    // this test off again.
    glEnable(GL_ALPHA_TEST);
    glAlphaFunc(GL_GREATER, kAlphaTestThreshold);
    // The client size, which is the configured window size in a window and
    // the logical surface in full screen.
    app->setup2D(app->clientWidth(), app->clientHeight());
}

void CSplashScreen::draw() {
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (!m_picture) return;
    glPushMatrix();
    glEnable(GL_TEXTURE_2D);
    m_picture->bind();
    glBegin(GL_QUADS);
    glTexCoord2f(0.0f, 1.0f);
    glVertex2f(kQuadLeft, kQuadTop);
    glTexCoord2f(1.0f, 1.0f);
    glVertex2f(kQuadRight, kQuadTop);
    glTexCoord2f(1.0f, 0.0f);
    glVertex2f(kQuadRight, kQuadBottom);
    glTexCoord2f(0.0f, 0.0f);
    glVertex2f(kQuadLeft, kQuadBottom);
    glEnd();
    glPopMatrix();
}
