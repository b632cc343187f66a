// COptionsWindow: the music volume slider and the switches for sound effects,
// in-game hints, the flying dragons and full screen. Every change goes into
// the configuration at once and takes effect immediately; the configuration
// reaches the disk at exit.
#pragma once

#include <memory>

#include "files/property_file.h"
#include "screens/menu_window.h"
#include "ui/button.h"
#include "ui/check_box.h"
#include "ui/track_bar.h"

class COptionsWindow : public CMenuWindow {
public:
    static constexpr const char* kWindowFile = "mui/options_wnd.txt";
    static constexpr float kVolumeTrackLength = 204.0f;
    // The volume an arrow key adds or takes away: sixteen steps over the track.
    static constexpr float kVolumeKeyStep = 4.0f;

    COptionsWindow(float logicalWidth, float logicalHeight);

    void onCommand(CWidget* sender) override;
    void update(float elapsedMs) override;
    void draw() override;

    std::unique_ptr<CButton> m_close_btn;
    std::unique_ptr<CTrackBar> m_volume;
    std::unique_ptr<CCheckBox> m_fs_cb;
    std::unique_ptr<CCheckBox> m_sound_cb;
    std::unique_ptr<CCheckBox> m_hints_cb;
    std::unique_ptr<CCheckBox> m_dragons_cb;

private:
    std::unique_ptr<CCheckBox> makeCheckBox(const CPropertyFile& layout, const char* name, bool checked);
    // The display mode follows the full-screen box; a switch made elsewhere
    // (F11) sets the box.
    void followFullScreenBox();
    // The music follows the slider; a volume set elsewhere (M) moves it.
    void applyVolume();

    bool m_boxSaysFullScreen = false;
    int m_sliderVolume = 0;
};
