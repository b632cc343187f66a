#include "game/field_controller.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "game/rules/ball.h"
#include "game/rules/board_sounds.h"
#include "game/rules/field.h"
#include "game/field_draw.h"
#include "game/rules/field_host.h"
#include "game/game_resources.h"
#include "app/core/random.h"
#include "graphics/canvas.h"

CFieldController::CFieldController(CField& field, const CGameResources* resources)
    : m_field(field), m_resources(resources) {}

CFieldController::~CFieldController() = default;

namespace {

constexpr float kNoWayHalfSizePx = 14.0f;
constexpr float kNoWayLineWidthPx = 8.0f;

}  // namespace

CFieldController::Target CFieldController::targetAt(int row, int col) const {
    if (!m_held || !m_field.cellExists(row, col)) return Target::None;
    CellPos from;
    if (!m_field.selectedBall(&from)) return Target::None;
    if (from.row == row && from.col == col) return Target::Reachable;
    if (m_field.ballAt(row, col)) return Target::Taken;
    std::vector<CellPos> path;
    return m_field.findPath(from.row, from.col, row, col, path) ? Target::Reachable : Target::NoWay;
}

void CFieldController::pointAtCell(const CellPos* cell) {
    if (cell) {
        m_keyboardCell = *cell;
    } else {
        m_keyboardCell.reset();
    }
}

void CFieldController::pointer(int& x, int& y) const {
    if (!m_keyboardCell) {
        m_field.host().pointerPosition(x, y);
        return;
    }
    const Vec4 centre = m_field.cellCentre(m_keyboardCell->row, m_keyboardCell->col);
    x = static_cast<int>(centre.x);
    y = static_cast<int>(centre.y);
}

// The held ball snaps to the centre of the cell under the pointer.
void CFieldController::update(float elapsedMs) {
    int x = 0;
    int y = 0;
    pointer(x, y);
    if (!m_held) {
        m_pointed = Target::None;
        return;
    }
    const int row = m_field.rowOf(y);
    const int col = m_field.columnOf(x, y);
    m_held->m_position = m_field.cellCentre(row, col);
    m_pointed = targetAt(row, col);
    m_held->update(elapsedMs);
}

void CFieldController::draw() {
    if (!m_held) return;
    int pointX = 0;
    int pointY = 0;
    pointer(pointX, pointY);
    m_field.refreshPathPreviewAt(pointX, pointY);
    const int x = static_cast<int>(m_held->m_position.x);
    const int y = static_cast<int>(m_held->m_position.y);
    // The board may have changed since the update (a ball rolled in).
    m_pointed = targetAt(m_field.rowOf(y), m_field.columnOf(x, y));
    if (m_pointed == Target::NoWay) {
        drawNoWayCross();
        return;
    }
    // Only where the ball could go is its copy shown: over a hole, outside the
    // board or on another ball there is nothing to promise.
    if (m_pointed != Target::Reachable) return;
    CCanvas& c = canvas();
    c.setDepthTest(false);
    c.setColor(1.0f, 1.0f, 1.0f, kHeldAlpha);
    c.drawSprite(*m_held, m_held->m_position.x, m_held->m_position.y, m_held->m_position.z);
    c.setColor(1.0f, 1.0f, 1.0f, 1.0f);
}

std::optional<ScreenArea> CFieldController::drawnArea() const {
    if (!m_held) return std::nullopt;
    // The cross's lines reach past its half size by half their width and
    // their square ends.
    const float cross = kNoWayHalfSizePx + 1.0f + kNoWayLineWidthPx;
    const float halfW = std::max(std::fabs(m_held->frameWidth()) / 2.0f, cross) + 1.0f;
    const float halfH = std::max(std::fabs(m_held->frameHeight()) / 2.0f, cross) + 1.0f;
    const Vec4& at = m_held->m_position;
    return ScreenArea{at.x - halfW, at.y - halfH, at.x + halfW, at.y + halfH};
}

void CFieldController::drawNoWayCross() const {
    const float cx = m_held->m_position.x;
    const float cy = m_held->m_position.y;
    CCanvas& c = canvas();
    c.setDepthTest(false);
    c.setTexturing(false);
    c.setBlend(CanvasBlend::Alpha);
    c.setLineWidth(kNoWayLineWidthPx);
    c.setColor(0.0f, 0.0f, 0.0f, 0.6f);  // a dark rim keeps the cross visible on red balls
    drawCrossLines(cx, cy, kNoWayHalfSizePx + 1.0f);
    c.setLineWidth(kNoWayLineWidthPx - 3.0f);
    c.setColor(1.0f, 0.15f, 0.1f, 1.0f);
    drawCrossLines(cx, cy, kNoWayHalfSizePx);
    c.setLineWidth(1.0f);
    c.setTexturing(true);
    c.setColor(1.0f, 1.0f, 1.0f, 1.0f);
}

void CFieldController::onLButtonDown(int x, int y) {
    const int row = m_field.rowOf(y);
    const int col = m_field.columnOf(x, y);
    if (m_held) {
        // The second click of a press and release over the picked ball.
        sendHeldBallTo(row, col);
        return;
    }
    const int color = m_field.pickUp(row, col);
    if (color >= 0) {
        hold(color);
        m_field.host().playSound(kSoundSelect);
        return;
    }
    if (m_field.cellExists(row, col) && m_field.state() == CField::Play && !m_field.levelOver()) {
        m_field.host().playSound(kSoundBonk);
    }
}

void CFieldController::onLButtonUp(int x, int y) {
    if (!m_held) return;
    const int row = m_field.rowOf(y);
    const int col = m_field.columnOf(x, y);
    // Released over the picked ball: it stays held until the next click.
    if (m_field.isSelected(row, col)) return;
    sendHeldBallTo(row, col);
}

void CFieldController::onRButtonDown(int /*x*/, int /*y*/) {
    drop();
    int x = 0;
    int y = 0;
    pointer(x, y);
    m_field.refreshPathPreviewAt(x, y);
    m_field.host().playSound(kSoundUnselect);
}

void CFieldController::hold(int color) {
    const CSheetSprite* prototype = m_resources ? m_resources->ballSprite(0) : nullptr;
    m_held = prototype ? std::make_unique<CSheetSprite>(*prototype)
                       : std::make_unique<CSheetSprite>(nullptr, std::string());
    m_held->setGroup(color);
    m_held->setBlend(true);
    m_held->m_upright = true;
    m_held->setFrameSize(CBall::kDefaultSizePx, CBall::kDefaultSizePx);
    m_held->setFps(static_cast<float>(15 + DecorRandom::below(30)));
}

void CFieldController::sendHeldBallTo(int row, int col) {
    // A free cell no path reaches: the move could only fail silently, so say
    // "no way" and let the player try another cell with the ball still picked.
    if (targetAt(row, col) == Target::NoWay) {
        m_field.host().playSound(kSoundBonk);
        return;
    }
    const bool sent = m_field.moveSelectedTo(row, col);
    m_field.host().playSound(sent ? kSoundSelect : kSoundUnselect);
    drop();
}

void CFieldController::drop() {
    m_held.reset();
    m_pointed = Target::None;
    m_field.clearSelection();
}
