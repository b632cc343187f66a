#include "game/board_view.h"

#include <algorithm>

#include "game/effects.h"
#include "game/field_controller.h"
#include "game/field_draw.h"
#include "game/field_sprites.h"
#include "game/hint_popup.h"
#include "game/rules/field.h"

CBoardView::CBoardView(CGameResources& resources, CEffects& effects) : m_resources(resources), m_effects(effects) {}

CBoardView::~CBoardView() { clear(); }

void CBoardView::setBoard(CField* board) {
    m_controller.reset();
    m_board = board;
    if (m_board) m_controller = std::make_unique<CFieldController>(*m_board, &m_resources);
}

void CBoardView::clear() {
    m_controller.reset();
    m_board = nullptr;
    m_hints.clear();
}

void CBoardView::showHint(int index) { m_hints.push_back(std::make_unique<CHintPopup>(&m_resources, index)); }

void CBoardView::update(float elapsedMs) {
    if (m_controller) m_controller->update(elapsedMs);
    m_hints.erase(std::remove_if(m_hints.begin(), m_hints.end(),
                                 [elapsedMs](const std::unique_ptr<CHintPopup>& hint) {
                                     return hint->update(elapsedMs);
                                 }),
                  m_hints.end());
    if (m_board && m_hints.empty()) {
        m_board->update(elapsedMs);
        animateFieldSprites(*m_board, elapsedMs);
    }
}

void CBoardView::updateEffects(float elapsedMs) {
    m_effects.update(elapsedMs);
}

void CBoardView::drawBoard() const {
    if (m_board) {
        drawFieldBackground(*m_board);
        drawField(*m_board);
    }
    if (m_controller) m_controller->draw();
}

void CBoardView::drawOverBoard(int livesBeforeLoss) const {
    for (const auto& hint : m_hints) hint->draw();
    m_effects.draw();
    if (m_board) drawFieldStatistics(*m_board, livesBeforeLoss);
}

void CBoardView::onLButtonDown(int x, int y) {
    for (const auto& hint : m_hints) hint->click();
    if (m_board) m_board->onClick(x, y);
    if (m_controller) m_controller->onLButtonDown(x, y);
}

void CBoardView::onLButtonUp(int x, int y) {
    if (m_controller) m_controller->onLButtonUp(x, y);
}

void CBoardView::onRButtonDown(int x, int y) {
    if (m_controller) m_controller->onRButtonDown(x, y);
}

bool boardAtRest(const CField& field) {
    if (field.state() != CField::Play || field.effectsRunning()) return false;
    for (const CellPos& cell : field.cells()) {
        const CBall* ball = field.ballAt(cell);
        if (ball && ball->state() != CBall::Idle) return false;
    }
    return true;
}
