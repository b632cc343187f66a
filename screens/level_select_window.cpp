/*
 * Lets the player pick a level with a slider, shows a reduced board of it, and closes with a
 * confirmed choice or a cancel. The slider's value is the one source of the chosen level: buttons
 * and arrow keys only change that value, and the caption, lock, preview and Start check all derive
 * from it. The preview is rebuilt lazily, when a draw or a press of Start finds that the level has
 * changed. Start passes two checks before closing, first that the level is unlocked and then that
 * its file gave a board.
 */
#include "screens/level_select_window.h"

#include <string>

#include "app/application.h"
#include "app/config.h"
#include "app/input_codes.h"
#include "app/platform/platform_system.h"
#include "game/rules/field.h"
#include "game/field_draw.h"
#include "game/rules/level_file.h"
#include "graphics/canvas.h"
#include "graphics/texture.h"
#include "ui/cursor.h"
#include "ui/interface_resources.h"
#include "ui/widget_geometry.h"
#include "ui/window_file.h"

namespace {

constexpr const char* kMessageTitle = "Level choice";
constexpr float kCaptionSize = 38.0f;
constexpr float kCaptionX = 307.0f;
constexpr float kCaptionY = 401.0f;
// The 800 by 600 map of the board shrunk into the window's frame.
constexpr float kPreviewX = 300.0f;
constexpr float kPreviewY = 180.0f;
// At this scale 800 by 600 becomes about 210 by 157, so from its corner at 300, 180 the map
// reaches to roughly 510, 337.
constexpr float kPreviewScaleXY = 0.262f;
constexpr float kPreviewScaleZ = 0.2625f;
// The padlock of a level not reached yet sits after the level number, clear
// of the board preview, and a line under the slider says why Start is grey.
constexpr float kLockScale = 0.65f;
// The size on screen, 64 * 0.65 = 41.6, is used to place the padlock by its bottom edge.
constexpr float kLockSizePx = 64.0f * kLockScale;
constexpr float kLockGapPx = 12.0f;
constexpr float kReasonSize = 20.0f;
constexpr float kReasonCentreX = 400.0f;
constexpr float kReasonY = 486.0f;
constexpr float kGreyedButton[4] = {0.45f, 0.45f, 0.5f, 0.85f};

}  // namespace

CLevelSelectWindow::CLevelSelectWindow(float logicalWidth, float logicalHeight)
    : CMenuWindow(logicalWidth, logicalHeight) {
    const CPropertyFile layout = loadWindowFile(kWindowFile);
    m_close_btn = std::make_unique<CButton>(this, interfaceTexture("m_cancel_btn"));
    m_ok_btn = std::make_unique<CButton>(this, interfaceTexture("m_start_btn"));
    m_next_btn = std::make_unique<CButton>(this, interfaceTexture("m_help_next_btn"));
    m_prev_btn = std::make_unique<CButton>(this, interfaceTexture("m_help_prev_btn"));
    placeWidget(*m_close_btn, layout, "m_close_btn");
    placeWidget(*m_ok_btn, layout, "m_ok_btn");
    placeWidget(*m_next_btn, layout, "m_next_btn");
    placeWidget(*m_prev_btn, layout, "m_prev_btn");
    m_level_track_bar = std::make_unique<CTrackBar>(this, interfaceTexture("m_music_track_bar"));
    placeWidget(*m_level_track_bar, layout, "m_level_track_bar");
    m_level_track_bar->m_min = 0.0f;
    // The slider counts from 0 while levels count from 1, so its range is 0 to 99 for levels 1 to
    // 100.
    m_level_track_bar->m_max = static_cast<float>(kLevelCount - 1);
    m_level_track_bar->m_value = 0.0f;
    m_level_track_bar->m_length = kTrackLength;
    m_children = {m_close_btn.get(), m_ok_btn.get(), m_next_btn.get(), m_prev_btn.get(), m_level_track_bar.get()};
    setBackButton(m_close_btn.get());
    // Start is where a player who opened the window with a key goes on.
    m_focus.setOrder({m_prev_btn.get(), m_level_track_bar.get(), m_next_btn.get(), m_ok_btn.get(), m_close_btn.get()},
                     3);
    m_dragons.create(CDragonFlock::Style::Calm);
    // Needs the track bar built and set, since the level is read from it; here it loads level 1.
    followSlider();
}

CLevelSelectWindow::~CLevelSelectWindow() = default;

// The cast drops any fraction, so a slider resting at 41.7 means level 42, the same as at 41.
int CLevelSelectWindow::chosenLevel() const { return static_cast<int>(m_level_track_bar->m_value) + 1; }

bool CLevelSelectWindow::isUnlocked(int level) { return level <= config().m_level; }

void CLevelSelectWindow::onCommand(CWidget* sender) {
    CScreen::onCommand(sender);
    CApplication* app = CApplication::get();
    const int step = static_cast<int>(m_level_track_bar->m_value);
    if (sender == m_close_btn.get()) {
        // The menu keeps this window between visits, so a true left by an earlier start must be
        // cleared, or cancelling would start a new game. It is set before the close so that the
        // menu reads the new value.
        m_confirmed = false;
        if (app != nullptr) app->closeTop(false);
    } else if (sender == m_ok_btn.get()) {
        // A locked level keeps the window open; the flag alone means nothing
        // until the window closes through a valid start.
        m_confirmed = true;
        if (!isUnlocked(chosenLevel())) return;
        // A level whose file cannot be read would start on an empty board
        // that wins itself; the player is told and chooses another.
        followSlider();
        // A failed load leaves the preview level at 0, which never equals a chosen level, as those
        // begin at 1.
        if (m_previewLevel != chosenLevel()) {
            Platform::showMessageBox(kMessageTitle, LevelFile::unplayableMessage(chosenLevel()));
            return;
        }
        if (app != nullptr) app->closeTop(false);
    } else if (sender == m_prev_btn.get()) {
        // Stepping stops at the ends and does not wrap: at level 1 the step is 0 and the slider
        // stays put.
        if (step > 0) m_level_track_bar->m_value = static_cast<float>(step - 1);
    } else if (sender == m_next_btn.get()) {
        if (step < kLevelCount - 1) m_level_track_bar->m_value = static_cast<float>(step + 1);
    }
}

void CLevelSelectWindow::onKeyDown(int virtualKey) {
    // The arrows go through the button commands and so share their end limits; they are not passed
    // on to the base window as well.
    if (virtualKey == VirtualKey::kLeft) onCommand(m_prev_btn.get());
    else if (virtualKey == VirtualKey::kRight) onCommand(m_next_btn.get());
    else CMenuWindow::onKeyDown(virtualKey);
}

void CLevelSelectWindow::update(float elapsedMs) { updateWindow(elapsedMs); }

void CLevelSelectWindow::followSlider() {
    const int level = chosenLevel();
    if (level == m_triedLevel) return;
    // Recorded before loading, so an unreadable file is tried once and not again at every frame.
    // Moving to another level and back tries it again.
    m_triedLevel = level;
    // The old board goes first, so a failed load shows no board instead of the previous level's.
    m_preview.reset();
    m_previewLevel = 0;
    const LevelLoadResult loaded = LevelFile::loadLevel(level);
    if (!loaded.ok) return;
    FieldOptions options;
    options.playMode = false;
    m_preview = std::make_unique<CField>(loaded.level, level, options);
    m_previewLevel = level;
}

void CLevelSelectWindow::draw() {
    beginDraw("m_cust_lev_wnd");
    const bool locked = !isUnlocked(chosenLevel());
    CInterfaceResources* resources = interfaceResources();
    if (resources) {
        const std::string caption = "Level: " + std::to_string(chosenLevel());
        canvas().drawText(*resources->font(), caption.c_str(), kCaptionSize, kCaptionX, kCaptionY, 0.0f, 1, 1, 1, 1);
        if (locked) {
            // The x follows the measured caption, so the padlock moves right as the number gains
            // digits. The y puts its bottom edge at 405, 4 below the caption's y: 401 + 4 - 41.6 =
            // 363.4 for the top.
            drawLock(kCaptionX + resources->font()->textWidth(caption.c_str(), kCaptionSize) + kLockGapPx,
                     kCaptionY + 4.0f - kLockSizePx);
            const float width = resources->font()->textWidth(kLockedReason, kReasonSize);
            canvas().drawOutlinedText(*resources->font(), kLockedReason, kReasonSize, kReasonCentreX - width / 2.0f,
                                      kReasonY, 0.0f, 1.0f, 0.85f, 0.45f, 1.0f);
        }
    }
    drawPreview();
    // A locked level's Start cannot start anything: it is drawn greyed out,
    // without its hover and press looks, and still ignores the click.
    m_ok_btn->m_visible = !locked;
    CScreen::draw();
    // Hidden only for the one draw call above; the widget itself stays part of the window.
    m_ok_btn->m_visible = true;
    if (locked) drawGreyedStart();
    endDraw();
    advanceMusic();
    drawCursor();
}

void CLevelSelectWindow::drawLock(float x, float y) const {
    CInterfaceResources* resources = interfaceResources();
    if (!resources || !resources->lockedTexture()) return;
    CCanvas& c = canvas();
    c.setTexturing(true);
    c.setBlend(CanvasBlend::Alpha);
    c.setColor(1.0f, 1.0f, 1.0f, 1.0f);
    c.bindTexture(*resources->lockedTexture());
    c.pushTransform();
    // Moving before scaling keeps x and y in window units; the other order would shrink the
    // position too.
    c.translate(x, y, 0.0f);
    c.scale(kLockScale, kLockScale, 1.0f);
    c.drawTextureAt(*resources->lockedTexture(), 0.0f, 0.0f, 0.0f);
    c.popTransform();
    c.setBlend(CanvasBlend::Off);
}

void CLevelSelectWindow::drawGreyedStart() const {
    CCanvas& c = canvas();
    c.setTexturing(true);
    c.setBlend(CanvasBlend::Alpha);
    c.setColor(kGreyedButton[0], kGreyedButton[1], kGreyedButton[2], kGreyedButton[3]);
    drawStateBand(m_ok_btn->m_texture, m_ok_btn->m_x, m_ok_btn->m_y, m_ok_btn->m_z, m_ok_btn->m_width,
                  m_ok_btn->m_height, CButton::kNormal, CButton::kBands);
    // The grey tint is put back to white so that it does not colour what is drawn next.
    c.setColor(1.0f, 1.0f, 1.0f, 1.0f);
}

void CLevelSelectWindow::drawPreview() {
    CCanvas& c = canvas();
    c.pushTransform();
    c.translate(kPreviewX, kPreviewY, 0.0f);
    c.scale(kPreviewScaleXY, kPreviewScaleXY, kPreviewScaleZ);
    // Checking here catches a dragged slider, which changes the level without a button command;
    // when the level is unchanged the call returns at once.
    followSlider();
    if (m_preview) drawPreviewMap(*m_preview);
    c.popTransform();
}
