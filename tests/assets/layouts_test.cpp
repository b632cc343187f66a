// Every widget of every window description lies inside the 800 by 600
// screen, shows its visible picture on its own window's background, and
// touches no other widget nor the texts and pictures the window draws itself.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "data_tree.h"
#include "graphics/font.h"

namespace {

// Checks the window descriptions against a hand-written table of windows and their widgets. For
// each table entry, place() combines the position from the window's property file with the size
// and opaque pixels of the widget's picture, giving one rectangle for hits and one for what is
// seen. The test then compares these with the screen, the window, the other widgets and the
// rectangles drawnByWindow() supplies. Everything is in screen coordinates with y growing
// downwards, so dialog positions are shifted by the dialog's origin first.
struct Rect {
    double left, top, right, bottom;  // inclusive, as the widgets' hit tests count them
    // Edges are inclusive, so sharing one coordinate already counts as overlap: 0 to 99 meets 99
    // to 150 but not 100 to 150.
    bool overlaps(const Rect& o) const {
        return left <= o.right && o.left <= right && top <= o.bottom && o.top <= bottom;
    }
    bool inside(const Rect& o) const {
        return left >= o.left && right <= o.right && top >= o.top && bottom <= o.bottom;
    }
};

// Lets the failure messages below print a rectangle, for example as (0, 0)-(799, 599).
std::ostream& operator<<(std::ostream& out, const Rect& r) {
    return out << "(" << r.left << ", " << r.top << ")-(" << r.right << ", " << r.bottom << ")";
}

// The kind decides how many bands place() divides the picture into, and whether the track length
// widens the widget.
enum class Kind { Button, CheckBox, TrackBar, EditBox };

struct WidgetSpec {
    const char* name;      // position keys in the window file
    const char* picture;   // resource key, or a file name when it has a "/"
    Kind kind;
    double trackLength;    // track bars only
};

// Positions in a dialog's file are relative to the dialog, so place() adds the origin to them.
// Full-screen windows have origin 0, 0.
struct WindowSpec {
    const char* file;
    double originX, originY, width, height;  // where the window (or dialog) lies on the screen
    std::vector<WidgetSpec> widgets;
};

const std::vector<WindowSpec>& windows() {
    // Built once, on the first call. A widget added to a window file is not checked until it is
    // listed here too. The dialog origins centre them on the screen: (800 - 512) / 2 is 144, (600
    // - 512) / 2 is 44 and (600 - 256) / 2 is 172.
    static const std::vector<WindowSpec> all = {
        {"mui/main_wnd.txt", 0, 0, 800, 600,
         {{"m_game_btn", "m_new_game_btn", Kind::Button, 0}, {"m_help_btn", "m_help_btn", Kind::Button, 0},
          {"m_top_btn", "m_top7_btn", Kind::Button, 0}, {"m_options_btn", "m_options_btn", Kind::Button, 0},
          {"m_quit_game_btn", "m_quit_game_btn", Kind::Button, 0}}},
        {"mui/options_wnd.txt", 0, 0, 800, 600,
         {{"m_close_btn", "m_back_btn", Kind::Button, 0},
          {"m_musik_volume_track_bar", "m_music_track_bar", Kind::TrackBar, 204},
          {"m_sound_cb", "m_check_box", Kind::CheckBox, 0}, {"m_hints_cb", "m_check_box", Kind::CheckBox, 0},
          {"m_dragons_cb", "m_check_box", Kind::CheckBox, 0}, {"m_fs_cb", "m_check_box", Kind::CheckBox, 0}}},
        {"mui/top_wnd.txt", 0, 0, 800, 600, {{"m_close_btn", "m_back_btn", Kind::Button, 0}}},
        {"mui/continue_dlg.txt", 144, 44, 512, 512,
         {{"m_continuesaved_btn", "m_continuesaved_btn", Kind::Button, 0},
          {"m_startnew_btn", "m_startnew_btn", Kind::Button, 0}, {"m_cancel_btn", "m_cancel_btn", Kind::Button, 0}}},
        {"mui/entername_dlg.txt", 144, 172, 512, 256,
         {{"m_ok_btn", "m_ok_btn", Kind::Button, 0}, {"m_enter_name_box", "m_enter_name_editbox", Kind::EditBox, 0}}},
        {"mui/custom_wnd.txt", 0, 0, 800, 600,
         {{"m_close_btn", "m_cancel_btn", Kind::Button, 0}, {"m_ok_btn", "m_start_btn", Kind::Button, 0},
          {"m_next_btn", "m_help_next_btn", Kind::Button, 0}, {"m_prev_btn", "m_help_prev_btn", Kind::Button, 0},
          {"m_level_track_bar", "m_music_track_bar", Kind::TrackBar, 495}}},
        {"mui/help_wnd.txt", 0, 0, 800, 600,
         {{"m_close_btn", "m_back_btn", Kind::Button, 0}, {"m_next_btn", "m_help_next_btn", Kind::Button, 0},
          {"m_prev_btn", "m_help_prev_btn", Kind::Button, 0}}},
        {"dat/bonuses_buttons.txt", 0, 0, 800, 600, {{"m_main_menu_btn", "dat/maun_menu_btn.tga", Kind::Button, 0}}},
    };
    return all;
}

// A picture 128 high gives a button or check box 32 units of height, an edit box 64 and a track
// bar all 128.
int bandsOf(Kind kind) { return kind == Kind::EditBox ? 2 : kind == Kind::TrackBar ? 1 : 4; }

struct Placed {
    std::string name;
    Rect hit;      // screen coordinates
    Rect visible;  // screen coordinates of the picture's opaque pixels in its first band
};

// The widget's size comes from its picture, not from the window file, so redrawing a picture can
// move its edges into a neighbour. The expectation inside reports to whichever test is calling.
Placed place(const WindowSpec& window, const WidgetSpec& spec) {
    const CPropertyFile layout = DataTree::properties(window.file);
    const std::string key = spec.name;
    const double x = std::atof(layout.getString(key + ".x", "0").c_str()) + window.originX;
    const double y = std::atof(layout.getString(key + ".y", "0").c_str()) + window.originY;
    const std::string file = std::string(spec.picture).find('/') != std::string::npos
                                 ? spec.picture
                                 : DataTree::properties("mui/resourses.txt").getString(spec.picture, "0");
    const CImage image = DataTree::picture(file);
    EXPECT_FALSE(image.empty()) << file;
    const int bands = bandsOf(spec.kind);
    const double w = image.m_width, h = image.m_height / static_cast<double>(bands);
    // The picture of a track bar is only its moving part, so the area that takes hits is the
    // travel plus one picture width: 204 of travel and a picture 32 wide make 236.
    const double hitWidth = spec.kind == Kind::TrackBar ? spec.trackLength + w : w;
    // The visible rectangle starts inside out, so that the first opaque pixel sets all four sides.
    // With inclusive edges, x 100 and width 64 give a hit area from 100 to 164, and the next
    // widget can start at 165.
    Placed placed{key, {std::trunc(x), std::trunc(y), std::trunc(x + hitWidth), std::trunc(y + h)}, {1e9, 1e9, -1e9, -1e9}};
    // Opaque extent of band 1 (the bottom band as viewed; the first rows in memory).
    for (int row = 0; row < static_cast<int>(h); ++row)
        for (int col = 0; col < image.m_width; ++col)
            if (image.m_pixels[(static_cast<size_t>(row) * image.m_width + col) * image.m_components + 3] > 8) {
                // Memory row 0 is the lowest on the screen: with y 100 and h 32, row 0 lands at
                // 131 and row 31 at 100.
                const double top = y + h - 1 - row;
                placed.visible.left = std::min(placed.visible.left, x + col);
                // The right side is taken with the moving part at the far end of its track, the
                // left side with it at the start.
                placed.visible.right = std::max(placed.visible.right, x + col + (spec.kind == Kind::TrackBar ? spec.trackLength : 0));
                placed.visible.top = std::min(placed.visible.top, top);
                placed.visible.bottom = std::max(placed.visible.bottom, top);
            }
    return placed;
}

CFont gameFont() {
    const std::vector<unsigned char> bytes = DataTree::bytes("mui/font.tga");
    CFont font;
    font.build(bytes.data(), bytes.size(), nullptr);
    return font;
}

// A text the game draws with its lower-left corner at (x, y).
Rect textAt(const CFont& font, const char* text, float size, double x, double y) {
    // The font size serves as the text's height: size 38 at y 401 covers 363 to 401.
    return {x, y - size, x + font.textWidth(text, size), y};
}

// What windows draw themselves, which no widget may cover.
std::vector<std::pair<std::string, Rect>> drawnByWindow(const std::string& file) {
    const CFont font = gameFont();
    // Stays empty for a window without a branch below, which leaves its widgets nothing further to
    // be compared with.
    std::vector<std::pair<std::string, Rect>> drawn;
    if (file == "mui/custom_wnd.txt") {
        drawn.push_back({"level text", textAt(font, "Level: 100", 38, 307, 401)});
        // The preview is the 800 by 600 screen scaled by 0.262, so it ends at about (509.6,
        // 337.2).
        drawn.push_back({"preview", {300, 180, 300 + 800 * 0.262, 180 + 600 * 0.262}});
        // This lies partly over the preview, which is fine: drawn rectangles are compared with
        // widgets, not with one another.
        drawn.push_back({"lock", {446, 210, 446 + 64, 210 + 64}});
    } else if (file == "mui/continue_dlg.txt") {
        // The 144 is the dialog's horizontal origin from windows(); y is already a screen
        // coordinate.
        drawn.push_back({"level", textAt(font, "LEVEL : 100", 25, 144 + 162, 275)});
        drawn.push_back({"score", textAt(font, "SCORE : 9999999", 25, 144 + 164, 305)});
    } else if (file == "mui/top_wnd.txt") {
        const CPropertyFile layout = DataTree::properties(file);
        const float size = layout.getFloat("m_font_size", 10);
        for (int i = 1; i <= 7; ++i) {
            char key[32];
            // Gives the keys string_pos_01 to string_pos_07; the leading zero is part of the key.
            std::snprintf(key, sizeof key, "string_pos_%02d", i);
            const double x = layout.getFloat(std::string(key) + ".x", 0), y = layout.getFloat(std::string(key) + ".y", 0);
            // A row reaches from the number, left of x, to the end of a seven-digit score. With
            // the fallback spacings and x 100, it starts at 70 and its score at 500.
            const double left = x - layout.getFloat("m_num_space", 30);
            const double right = x + layout.getFloat("m_score_space", 400) + font.textWidth("9999999", size);
            drawn.push_back({key, {left, y - size, right, y}});
            EXPECT_TRUE((Rect{left, y - size, right, y}.inside({0, 0, 799, 599}))) << key;
            // The name has to end more than 8 units before the score column: with a spacing of 400
            // it must be narrower than 392.
            EXPECT_LT(font.textWidth("Marguerite Lind", size), layout.getFloat("m_score_space", 400) - 8) << key;
        }
    } else if (file == "dat/bonuses_buttons.txt") {
        // Subtracting half the width centres the text on x 85; a text 60 wide would span 55 to
        // 115.
        drawn.push_back({"score", textAt(font, "9999999", 24, 85 - font.textWidth("9999999", 24) / 2, 40)});
        drawn.push_back({"lives", textAt(font, "3", 24, 60, 90)});
        drawn.push_back({"level", textAt(font, "100", 24, 55 - font.textWidth("100", 24) / 2, 140)});
        drawn.push_back({"streak meter", {655, 8, 792, 136}});
    }
    return drawn;
}

TEST(DataTreeLayouts, EveryWidgetIsOnScreenOnItsWindowAndClearOfTheOthers) {
    const Rect screen{0, 0, 799, 599};
    for (const WindowSpec& window : windows()) {
        SCOPED_TRACE(window.file);
        ASSERT_TRUE(DataTree::exists(window.file));
        // The last unit inside is origin plus size minus one, as edges are inclusive: 144 and 512
        // give 655.
        const Rect area{window.originX, window.originY, window.originX + window.width - 1,
                        window.originY + window.height - 1};
        std::vector<Placed> placed;
        // All widgets are placed before any comparison, because each is held against those after
        // it.
        for (const WidgetSpec& spec : window.widgets) placed.push_back(place(window, spec));
        for (size_t i = 0; i < placed.size(); ++i) {
            EXPECT_TRUE(placed[i].hit.inside(screen)) << placed[i].name << " " << placed[i].hit;
            // Only the opaque pixels must stay on the window's own background. The hit area, which
            // includes transparent margins, may leave a dialog as long as it stays on the screen.
            EXPECT_TRUE(placed[i].visible.inside(area)) << placed[i].name << " shows " << placed[i].visible;
            // Starting at i + 1 visits each pair once and never compares a widget with itself.
            for (size_t j = i + 1; j < placed.size(); ++j)
                EXPECT_FALSE(placed[i].hit.overlaps(placed[j].hit))
                    << placed[i].name << " " << placed[i].hit << " and " << placed[j].name << " " << placed[j].hit;
            for (const auto& [what, rect] : drawnByWindow(window.file))
                EXPECT_FALSE(placed[i].hit.overlaps(rect)) << placed[i].name << " covers the " << what;
        }
    }
}

}  // namespace
