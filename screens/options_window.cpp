/*
 * Builds the option controls from the layout file and keeps them in step with the configuration
 * and the display. Sound, hints and dragons are written when their box sends a command, while full
 * screen is compared at each update and the volume at each draw. For those two,
 * m_boxSaysFullScreen and m_sliderVolume hold the value last agreed on, which shows which side has
 * moved since. If the control moved, its value wins; otherwise it takes over the value set
 * elsewhere.
 */
#include "screens/options_window.h"

#include <cstdio>
#include <string>

#include "app/application.h"
#include "app/config.h"
#include "sound/sound_manager.h"
#include "ui/cursor.h"
#include "ui/window_file.h"

namespace {

// A position value that is not a number counts as 0.
float scanned(const CPropertyFile& layout, const std::string& key) {
    float value = 0.0f;
    // A leading number is enough: "12.5abc" gives 12.5, while "abc" converts nothing and gives 0.
    if (std::sscanf(layout.getString(key, "0").c_str(), "%f", &value) != 1) value = 0.0f;
    return value;
}

bool isFullScreenNow() {
    const CApplication* app = CApplication::get();
    return app != nullptr && app->isFullScreen();
}

}  // namespace

COptionsWindow::COptionsWindow(float logicalWidth, float logicalHeight) : CMenuWindow(logicalWidth, logicalHeight) {
    const CPropertyFile layout = loadWindowFile(kWindowFile);
    m_draggable = !isFullScreenNow();

    m_close_btn = std::make_unique<CButton>(this, interfaceTexture("m_back_btn"));
    placeWidget(*m_close_btn, layout, "m_close_btn");
    m_children.push_back(m_close_btn.get());
    setBackButton(m_close_btn.get());

    m_volume = std::make_unique<CTrackBar>(this, interfaceTexture("m_music_track_bar"));
    // These layout keys are spelled differently from the field m_volume and must match the layout
    // file, or the slider lands at 0.
    m_volume->m_z = scanned(layout, "m_musik_volume_track_bar.z");
    m_volume->m_y = scanned(layout, "m_musik_volume_track_bar.y");
    m_volume->m_x = scanned(layout, "m_musik_volume_track_bar.x");
    const CConfig::Setting& volume = CConfig::setting("m_music_volume");
    m_volume->m_min = static_cast<float>(volume.minimum);
    m_volume->m_max = static_cast<float>(volume.maximum);
    m_volume->m_length = kVolumeTrackLength;
    m_volume->m_value = static_cast<float>(config().m_music_volume);
    m_volume->m_keyStep = kVolumeKeyStep;
    // Starting in agreement keeps the first applyVolume from taking the initial position for a
    // move of the knob.
    m_sliderVolume = config().m_music_volume;
    m_children.push_back(m_volume.get());

    const CConfig& settings = config();
    m_sound_cb = makeCheckBox(layout, "m_sound_cb", settings.m_sound);
    m_hints_cb = makeCheckBox(layout, "m_hints_cb", settings.m_hints);
    m_dragons_cb = makeCheckBox(layout, "m_dragons_cb", settings.m_show_dragons);
    m_fs_cb = makeCheckBox(layout, "m_fs_cb", isFullScreenNow());
    // Recorded from the box as just built, so the first update does not switch the display mode.
    m_boxSaysFullScreen = m_fs_cb->isChecked();
    // The close button is the first child but the last stop in the focus order.
    m_focus.setOrder({m_volume.get(), m_sound_cb.get(), m_hints_cb.get(), m_dragons_cb.get(), m_fs_cb.get(),
                      m_close_btn.get()});

    m_dragons.create(CDragonFlock::Style::Lively);
}

std::unique_ptr<CCheckBox> COptionsWindow::makeCheckBox(const CPropertyFile& layout, const char* name, bool checked) {
    auto box = std::make_unique<CCheckBox>(this, interfaceTexture("m_check_box"));
    placeWidget(*box, layout, name);
    box->m_state = checked ? CCheckBox::kChecked : CCheckBox::kUnchecked;
    // The child list holds a plain pointer while the caller receives ownership. Moving the
    // unique_ptr leaves the box at the same address, so the entry stays valid as long as the
    // member keeps the box.
    m_children.push_back(box.get());
    return box;
}

// The full-screen box has no branch here, because followFullScreenBox notices its change at the
// next update.
void COptionsWindow::onCommand(CWidget* sender) {
    CScreen::onCommand(sender);
    CConfig& settings = config();
    if (sender == m_close_btn.get()) {
        if (CApplication* app = CApplication::get()) app->closeTop(false);
    } else if (sender == m_volume.get()) {
        // The cast drops the fraction just as applyVolume does, so 30.6 is 30 in both places.
        settings.m_music_volume = static_cast<int>(m_volume->m_value);
    } else if (sender == m_sound_cb.get()) {
        settings.m_sound = m_sound_cb->isChecked();
        if (CSoundManager* sounds = soundManager()) sounds->setEnabled(settings.m_sound);
    } else if (sender == m_hints_cb.get()) {
        settings.m_hints = m_hints_cb->isChecked();
    } else if (sender == m_dragons_cb.get()) {
        settings.m_show_dragons = m_dragons_cb->isChecked();
    }
}

void COptionsWindow::update(float elapsedMs) {
    CScreen::update(elapsedMs);
    updateCursor(elapsedMs);
    followFullScreenBox();
    m_dragons.update(elapsedMs);
}

void COptionsWindow::followFullScreenBox() {
    CApplication* app = CApplication::get();
    if (app == nullptr) return;
    const bool wanted = m_fs_cb->isChecked();
    // The player changed the box. The new state is recorded before the switch, so a switch that
    // fails is not tried again at each update: the next update finds box and display apart and
    // takes the branch below, which sets the box back.
    if (wanted != m_boxSaysFullScreen) {
        m_boxSaysFullScreen = wanted;
        switchFullScreen(wanted);
        m_draggable = !app->isFullScreen();
    } else if (wanted != app->isFullScreen()) {
        // The state combines the check mark with the hover look, so the hover half is carried over
        // while the mark changes.
        const bool hover = m_fs_cb->m_state == CCheckBox::kUncheckedHover || m_fs_cb->m_state == CCheckBox::kCheckedHover;
        m_boxSaysFullScreen = app->isFullScreen();
        if (m_boxSaysFullScreen) m_fs_cb->m_state = hover ? CCheckBox::kCheckedHover : CCheckBox::kChecked;
        else m_fs_cb->m_state = hover ? CCheckBox::kUncheckedHover : CCheckBox::kUnchecked;
        m_draggable = !m_boxSaysFullScreen;
    }
}

void COptionsWindow::draw() {
    beginDraw("m_options_window_back");
    CScreen::draw();
    endDraw();
    applyVolume();
    advanceMusic();
    drawCursor();
}

// The music follows the knob while it is dragged, not only at the release.
// Only a change reaches the player: setting the volume also makes it retry
// tracks it gave up on, which must not happen every frame.
void COptionsWindow::applyVolume() {
    int volume = static_cast<int>(m_volume->m_value);
    // If the knob goes from 40 to 50, 50 differs from the remembered 40 and is stored. If the
    // music key sets the configuration to 0 with the knob still at 40, the knob matches the
    // remembered value, so the branch below moves it to 0.
    if (volume != m_sliderVolume) {
        config().m_music_volume = volume;
    } else if (config().m_music_volume != volume) {
        volume = config().m_music_volume;
        m_volume->m_value = static_cast<float>(volume);
    }
    m_sliderVolume = volume;
    CMusicPlayer* player = config().m_music_player.get();
    if (player != nullptr && player->volume() != volume) player->setVolume(volume);
}
