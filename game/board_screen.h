// A screen that plays one board the way the game screen does: the controller
// follows the pointer, the board, its sprites and the particles are updated,
// and everything is drawn in the game's order. Shared by the window tests, the
// frame benchmark and the board pictures of tools/boardshots.
#pragma once

#include <GL/gl.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "app/application.h"
#include "app/platform/platform_window.h"
#include "app/screen.h"
#include "game/effects.h"
#include "game/rules/field.h"
#include "game/field_controller.h"
#include "game/field_draw.h"
#include "game/field_sprites.h"
#include "game/game_resources.h"
#include "game/hint_popup.h"

class BoardScreen : public CScreen {
public:
    void setField(std::unique_ptr<CField> field) {
        m_controller.reset();
        m_field = std::move(field);
        m_controller = std::make_unique<CFieldController>(*m_field, gameResources());
    }
    void clear() {
        m_controller.reset();
        m_field.reset();
    }
    CField& field() { return *m_field; }
    CFieldController& controller() { return *m_controller; }

    void activate() override {
        CScreen::activate();
        CApplication::get()->setup2DState();
    }
    void update(float elapsedMs) override {
        m_controller->update(elapsedMs);
        if (hint && hint->update(elapsedMs)) hint.reset();
        // The board waits while a hint is shown.
        if (!hint) {
            m_field->update(elapsedMs);
            animateFieldSprites(*m_field, elapsedMs);
        }
        if (CEffects* manager = effects()) manager->update(elapsedMs);
        CScreen::update(elapsedMs);
    }
    void draw() override {
        glClearColor(1.0f, 1.0f, 1.0f, 0.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        if (previewMap) {
            drawPreviewMap(*m_field);
            return;
        }
        drawFieldBackground(*m_field);
        drawField(*m_field);
        m_controller->draw();
        if (hint) hint->draw();
        if (CEffects* manager = effects()) manager->draw();
        drawFieldStatistics(*m_field);
        CScreen::draw();
    }
    bool onLButtonDown(int x, int y, unsigned flags) override {
        if (hint) hint->click();
        m_field->onClick(x, y);
        m_controller->onLButtonDown(x, y);
        return CScreen::onLButtonDown(x, y, flags);
    }
    bool onLButtonUp(int x, int y, unsigned flags) override {
        m_controller->onLButtonUp(x, y);
        return CScreen::onLButtonUp(x, y, flags);
    }
    bool onRButtonDown(int x, int y, unsigned flags) override {
        m_controller->onRButtonDown(x, y);
        return CScreen::onRButtonUp(x, y, flags);
    }

    // The small map of the level choice window instead of the board.
    bool previewMap = false;
    std::unique_ptr<CHintPopup> hint;

private:
    std::unique_ptr<CField> m_field;
    std::unique_ptr<CFieldController> m_controller;
};

// In play with nothing moving: the fade-in is over, the starting balls have
// appeared and no effect is running.
inline bool boardAtRest(const CField& field) {
    if (field.state() != CField::Play || field.effectsRunning()) return false;
    for (const CellPos& cell : field.cells()) {
        const CBall* ball = field.ballAt(cell);
        if (ball && ball->state() != CBall::Idle) return false;
    }
    return true;
}

// Steps one frame, draws it into the back buffer, reads it back (rows bottom
// first, as OpenGL gives them) and then shows it. The pixels are RGB; `rect`
// receives the size of the window's drawing surface.
inline std::vector<std::uint8_t> drawAndReadBackFrame(CApplication& app, float elapsedMs, PixelRect& rect) {
    app.processEvents();
    app.step(elapsedMs);
    app.window()->beginFrame();
    app.draw();
    glFinish();
    rect = app.window()->surfaceRect();
    std::vector<std::uint8_t> pixels(static_cast<size_t>(rect.width) * static_cast<size_t>(rect.height) * 3);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(rect.x, rect.y, rect.width, rect.height, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    app.window()->swapBuffers();
    return pixels;
}
