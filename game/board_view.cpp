/*
 * Runs one board on screen: it passes time, mouse and key input to the board and its controller,
 * and draws them in a fixed order. Mouse input goes straight through, while keys move a cursor
 * whose click is turned into the same press and release calls. Controller and cursor are kept in
 * step by fitCursor, which tells the controller whether to follow the marked cell or the mouse.
 * Hints hold back the board's own update but not the controller's. Time given to updateEffects
 * also builds up the decoration rounds that drawBoard later takes.
 */
#include "game/board_view.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "game/effects.h"
#include "game/field_controller.h"
#include "game/field_draw.h"
#include "game/field_sprites.h"
#include "game/hint_popup.h"
#include "app/input_codes.h"
#include "game/rules/field.h"
#include "game/rules/field_host.h"
#include "graphics/canvas.h"

namespace {

// Constexpr so the results can serve as case labels. It counts on letter codes running in order:
// 'D' gives kLetterA + 3.
constexpr int letterKey(char letter) { return VirtualKey::kLetterA + (letter - 'A'); }
constexpr int keypadKey(int digit) { return VirtualKey::kNumpad0 + digit; }

// The arrows move along a row and up and down the board; the keypad's and
// the letters' places around 5 and S are the six neighbours of a cell.
std::optional<CursorMove> cursorMoveFor(int virtualKey) {
    switch (virtualKey) {
        case VirtualKey::kLeft: case keypadKey(4): case letterKey('A'): return CursorMove::Left;
        case VirtualKey::kRight: case keypadKey(6): case letterKey('D'): return CursorMove::Right;
        case VirtualKey::kUp: case keypadKey(8): return CursorMove::Up;
        case VirtualKey::kDown: case keypadKey(2): return CursorMove::Down;
        case keypadKey(7): case letterKey('W'): return CursorMove::UpLeft;
        case keypadKey(9): case letterKey('E'): return CursorMove::UpRight;
        case keypadKey(1): case letterKey('Z'): return CursorMove::DownLeft;
        case keypadKey(3): case letterKey('X'): return CursorMove::DownRight;
        // S and keypad 5, the centres of the two key groups, end here too; keypad 5 is then
        // accepted by isClickKey.
        default: return std::nullopt;
    }
}

bool isClickKey(int virtualKey) {
    return virtualKey == VirtualKey::kEnter || virtualKey == VirtualKey::kSpace || virtualKey == keypadKey(5);
}

// A hexagon a little inside the cell's own outline, dark under bright so it
// shows on every ball colour and on the pale cells alike.
constexpr float kCursorRadiusPx = 21.0f;
// Both outlines share one radius, so a 7 px rim under a 4 px line leaves 1.5 px of dark on either
// side.
constexpr float kCursorRimWidthPx = 7.0f;
constexpr float kCursorLineWidthPx = 4.0f;

void drawHexagonOutline(float cx, float cy, float radius) {
    std::vector<CanvasPoint> corners;
    for (int i = 0; i < 6; ++i) {
        // The angles run 30, 90, 150 up to 330 degrees, so corners lie straight above and below
        // the centre and the left and right sides are vertical.
        const double angle = (60.0 * i + 30.0) * 3.14159265358979 / 180.0;  // a corner at the top
        corners.push_back({cx + radius * static_cast<float>(std::cos(angle)),
                           cy + radius * static_cast<float>(std::sin(angle))});
    }
    canvas().drawShape(CanvasShape::LineLoop, corners, false);
}

}  // namespace

CBoardView::CBoardView(CGameResources& resources, CEffects& effects) : m_resources(resources), m_effects(effects) {}

// Defined here because the header only forward-declares the controller and hint types, and
// unique_ptr needs them complete to delete them.
CBoardView::~CBoardView() { clear(); }

void CBoardView::setBoard(CField* board) {
    m_controller.reset();
    m_board = board;
    if (m_board) m_controller = std::make_unique<CFieldController>(*m_board, &m_resources);
    // A new controller starts out following the mouse, so a cursor still shown has to be fitted to
    // the new board and reported to it. Hints stay as they are, unlike in clear().
    fitCursor();
}

void CBoardView::clear() {
    m_controller.reset();
    m_board = nullptr;
    m_hints.clear();
}

void CBoardView::showHint(int index) { m_hints.push_back(std::make_unique<CHintPopup>(&m_resources, index)); }

void CBoardView::update(float elapsedMs) {
    // Runs even under a hint, so a held ball keeps following the pointer while the board waits.
    if (m_controller) m_controller->update(elapsedMs);
    m_hints.erase(std::remove_if(m_hints.begin(), m_hints.end(),
                                 [elapsedMs](const std::unique_ptr<CHintPopup>& hint) {
                                     return hint->update(elapsedMs);
                                 }),
                  m_hints.end());
    // Tested after finished hints are removed, so the board moves again in the very update that
    // ends the last hint.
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
        // What is drawn after the board and before the counters: the
        // counters may go with the kept layer only when clear of it.
        std::vector<ScreenArea> drawnAfterBoard;
        if (m_controller) {
            if (const std::optional<ScreenArea> held = m_controller->drawnArea()) drawnAfterBoard.push_back(*held);
        }
        if (m_cursorShown) {
            const Vec4 at = m_board->cellCentre(m_cursor.cell().row, m_cursor.cell().col);
            // 21 + 7 + 1 = 29 px each way. The outline reaches about 21 + 3.5 px, so the area
            // covers it with room to spare.
            const float half = kCursorRadiusPx + kCursorRimWidthPx + 1.0f;
            drawnAfterBoard.push_back(ScreenArea{at.x - half, at.y - half, at.x + half, at.y + half});
        }
        const bool countersKept = drawFieldBackground(*m_board, drawnAfterBoard);
        // Taking the rounds uses them up, so a second draw without an updateEffects between gets
        // only what is left. After 20 ms one round is due and about 3.3 ms carries over.
        drawField(*m_board, m_effects.takeDecorationRounds(), countersKept);
    }
    if (m_controller) m_controller->draw();
    if (m_board && m_cursorShown) drawCursor();
}

void CBoardView::drawOverBoard(int livesBeforeLoss) const {
    for (const auto& hint : m_hints) hint->draw();
    m_effects.draw();
    if (m_board) drawFieldStatistics(*m_board, livesBeforeLoss);
}

// No receiver consumes the press: a click on a hint also reaches the board and the controller.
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

bool CBoardView::onKeyDown(int virtualKey, bool controlHeld) {
    if (!m_board) return false;
    // Works with the cursor hidden too, since only a held ball matters. The controller ignores the
    // coordinates passed and asks for its own pointer position.
    if (virtualKey == VirtualKey::kEscape) {
        if (!m_controller || !m_controller->isHolding()) return false;
        const Vec4 at = m_board->cellCentre(m_cursor.cell().row, m_cursor.cell().col);
        m_controller->onRButtonDown(static_cast<int>(at.x), static_cast<int>(at.y));
        return true;
    }
    // Ctrl blocks every move key, not just Z; the click keys still work with it.
    const std::optional<CursorMove> move = controlHeld ? std::nullopt : cursorMoveFor(virtualKey);
    if (!move && !isClickKey(virtualKey)) return false;
    // The first key only shows where the cursor is.
    if (!m_cursorShown) {
        showCursor();
        return true;
    }
    // Cells may have changed since the last key, so the cursor is put on an existing cell before
    // it moves or clicks.
    fitCursor();
    if (move) {
        const CField& board = *m_board;
        m_cursor.move(*move, [&board](int row, int col) { return board.cellExists(row, col); });
        fitCursor();
    } else {
        clickCursorCell();
    }
    return true;
}

void CBoardView::onMouseMove(int x, int y) {
    // A move message without real movement must not hide the cursor.
    if (x == m_mouseX && y == m_mouseY) return;
    m_mouseX = x;
    m_mouseY = y;
    hideCursor();
}

// The cursor starts on the picked ball, else under the mouse, else in the
// middle of the board.
void CBoardView::showCursor() {
    // Also refreshes the remembered mouse position, so a later move message for the same spot
    // compares equal in onMouseMove and the cursor stays.
    m_board->host().pointerPosition(m_mouseX, m_mouseY);
    const CField& board = *m_board;
    auto exists = [&board](int row, int col) { return board.cellExists(row, col); };
    CellPos start;
    if (!board.selectedBall(&start)) {
        start = board.geometry().cellAt(static_cast<float>(m_mouseX), static_cast<float>(m_mouseY));
        if (!board.cellExists(start.row, start.col)) {
            const FieldGeometry& g = board.geometry();
            // Integer division picks the column: a row of 9 cells gives index 4. That cell may be
            // a hole, hence the nearestCell search from its centre.
            const Vec4 middle = g.cellCentre(g.middleRow(), g.rowLength(g.middleRow()) / 2);
            start = BoardCursor::nearestCell(g, exists, middle.x, middle.y);
        }
    }
    m_cursor = BoardCursor(board.geometry());
    m_cursor.placeAt(start);
    // Must be set before fitCursor, which would otherwise treat the cursor as hidden and send the
    // controller back to the mouse.
    m_cursorShown = true;
    fitCursor();
}

void CBoardView::hideCursor() {
    m_cursorShown = false;
    if (m_controller) m_controller->pointAtCell(nullptr);
}

void CBoardView::fitCursor() {
    if (!m_board || !m_cursorShown) {
        if (m_controller) m_controller->pointAtCell(nullptr);
        return;
    }
    const FieldGeometry& g = m_board->geometry();
    const CellPos cell = m_cursor.cell();
    const bool sameShape = m_cursor.geometry().rows() == g.rows() && m_cursor.geometry().width() == g.width();
    if (!sameShape || !m_board->cellExists(cell.row, cell.col)) {
        const CField& board = *m_board;
        // The old row and column are read in the new geometry, so the search starts from the same
        // indices rather than the same pixels.
        const Vec4 was = g.cellCentre(cell.row, cell.col);
        m_cursor = BoardCursor(g);
        m_cursor.placeAt(BoardCursor::nearestCell(
            g, [&board](int row, int col) { return board.cellExists(row, col); }, was.x, was.y));
    }
    const CellPos shown = m_cursor.cell();
    // Passing a local's address is fine, as pointAtCell copies the cell.
    if (m_controller) m_controller->pointAtCell(&shown);
}

// Exactly what a mouse click on the cell's centre does.
void CBoardView::clickCursorCell() {
    // On a ball that can be picked, the press picks it up and the release over the same cell
    // leaves it held. A later click on a reachable cell sends it on the press, and the release
    // then finds nothing held.
    const Vec4 at = m_board->cellCentre(m_cursor.cell().row, m_cursor.cell().col);
    const int x = static_cast<int>(at.x);
    const int y = static_cast<int>(at.y);
    onLButtonDown(x, y);
    onLButtonUp(x, y);
}

void CBoardView::drawCursor() const {
    const Vec4 at = m_board->cellCentre(m_cursor.cell().row, m_cursor.cell().col);
    CCanvas& c = canvas();
    c.setDepthTest(false);
    c.setTexturing(false);
    c.setBlend(CanvasBlend::Alpha);
    c.setLineWidth(kCursorRimWidthPx);
    c.setColor(0.05f, 0.05f, 0.15f, 0.8f);
    drawHexagonOutline(at.x, at.y, kCursorRadiusPx);
    c.setLineWidth(kCursorLineWidthPx);
    c.setColor(1.0f, 0.9f, 0.2f, 1.0f);
    drawHexagonOutline(at.x, at.y, kCursorRadiusPx);
    // Line width, texturing and colour are put back so later drawing does not inherit the
    // cursor's.
    c.setLineWidth(1.0f);
    c.setTexturing(true);
    c.setColor(1.0f, 1.0f, 1.0f, 1.0f);
}

bool boardAtRest(const CField& field) {
    if (field.state() != CField::Play || field.effectsRunning()) return false;
    for (const CellPos& cell : field.cells()) {
        const CBall* ball = field.ballAt(cell);
        // Empty cells are skipped, so a board in play without balls counts as at rest; a single
        // ball that isn't Idle is enough to say no.
        if (ball && ball->state() != CBall::Idle) return false;
    }
    return true;
}
