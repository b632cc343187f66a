// CLevelSelectWindow: where a new game's first level is chosen. A slider with
// previous and next buttons picks the level, a small live map of its board is
// shown, and a lock covers levels not reached yet, which cannot be started.
// The main menu keeps the window between visits, so the slider stays put.
#pragma once

#include <memory>

#include "screens/menu_window.h"
#include "ui/button.h"
#include "ui/track_bar.h"

class CField;

class CLevelSelectWindow : public CMenuWindow {
public:
    static constexpr const char* kWindowFile = "mui/custom_wnd.txt";
    static constexpr int kLevelCount = 100;
    static constexpr float kTrackLength = 495.0f;
    static constexpr const char* kLockedReason = "Not reached yet: play a game up to this level to unlock it";

    CLevelSelectWindow(float logicalWidth, float logicalHeight);
    ~CLevelSelectWindow() override;

    void onCommand(CWidget* sender) override;
    // Left and Right step to the previous and next level wherever the focus is.
    void onKeyDown(int virtualKey) override;
    void update(float elapsedMs) override;
    void draw() override;

    // True when the window closed through a start on an unlocked level.
    bool confirmed() const { return m_confirmed; }
    // 1 to 100, from the slider.
    int chosenLevel() const;
    // The highest unlocked level is kept in the configuration.
    static bool isUnlocked(int level);
    // The level the preview board shows; 0 when its file could not be read.
    int previewLevel() const { return m_previewLevel; }

    std::unique_ptr<CButton> m_close_btn;
    std::unique_ptr<CButton> m_ok_btn;
    std::unique_ptr<CButton> m_next_btn;
    std::unique_ptr<CButton> m_prev_btn;
    std::unique_ptr<CTrackBar> m_level_track_bar;

private:
    // Rebuilds the preview board when the slider has moved to another level.
    void followSlider();
    void drawPreview();
    void drawLock(float x, float y) const;
    void drawGreyedStart() const;

    bool m_confirmed = false;
    std::unique_ptr<CField> m_preview;
    int m_previewLevel = 0;
    int m_triedLevel = 0;
};
