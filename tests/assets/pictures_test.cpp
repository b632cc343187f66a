// Every picture the game names exists, decodes with the game's decoders at a
// power-of-two size, and holds what its users expect: band pictures with one
// distinct band per state, the font with its 94 glyphs, the menu backgrounds
// at 1024 by 1024, and the two dynamite pictures of one shape.
#include <gtest/gtest.h>

#include <set>

#include "data_tree.h"
#include "graphics/font.h"

namespace {

// Two lists of names drive these tests: files named by path, and keys that resource() turns into
// file names through the resource list. allPictures() merges both with the pictures behind the
// sprite descriptions, and the decoding test runs over the result. The other tests take single
// pictures and look at their sizes, bands, glyphs or pixels, the pixel tests going through
// pixelFromTop() to count rows from the top. Nothing is cached between tests.
const char* const kNamedFiles[] = {
    "mui/font.tga", "mui/resourses.txt", "mui/locked.tga", "mui/dragon.spr", "mui/cursor.spr",
    "mui/bgs/intro.jpg", "mui/help.xml", "mui/main_wnd.txt", "mui/options_wnd.txt", "mui/top_wnd.txt",
    "mui/continue_dlg.txt", "mui/entername_dlg.txt", "mui/custom_wnd.txt", "mui/help_wnd.txt",
    "dat/bonuses_buttons.txt", "dat/skin01.spr", "dat/cellback.spr", "dat/cellback_small.spr",
    "dat/pathpoint.spr", "dat/particles.spr", "dat/block.spr", "dat/insects.spr", "dat/game_bg.jpg",
    "dat/game_bg_small.jpg", "dat/stat.jpg", "dat/maun_menu_btn.tga", "dat/dymamite.png",
    "dat/dymamite_gray.png", "dat/hints/hints.xml", "dat/hints/hint00.tga", "dat/hints/gameplay.xml",
    "dat/hints/gameplay2.xml",
};

// These are looked up in mui/resourses.txt, so a key must be spelled exactly as it is there.
const char* const kResourceKeys[] = {
    "m_new_game_btn", "m_quit_game_btn", "m_help_btn", "m_top7_btn", "m_options_btn", "m_back_btn",
    "m_cancel_btn", "m_ok_btn", "m_start_btn", "m_continuesaved_btn", "m_startnew_btn", "m_help_next_btn",
    "m_help_prev_btn", "m_check_box", "m_music_track_bar", "m_enter_name_editbox", "m_main_window_back",
    "m_options_window_back", "m_top_window_back", "m_help_window_back", "m_continue_dlg_back",
    "m_enter_name_dlg_back", "m_cust_lev_wnd",
};

// Reads the list again on every call. A missing key yields the name "0", so presence is tested
// separately with has().
std::string resource(const std::string& key) {
    return DataTree::properties("mui/resourses.txt").getString(key, "0");
}

// Every picture file of the tree the game can reach: named ones, those of the
// resource list, of the sheet sprites and of the sequence sprites.
std::set<std::string> allPictures() {
    // A set, so a picture reached by several routes is decoded once and counted once.
    std::set<std::string> names;
    for (const char* name : kNamedFiles) {
        const std::string s = name;
        // Whatever is not a text, XML or sprite description is taken to be a picture. Adding
        // another kind of file to kNamedFiles means excluding it here, or the decoding test will
        // try to decode it.
        if (s.size() > 4 && s.find(".txt") == std::string::npos && s.find(".xml") == std::string::npos &&
            s.find(".spr") == std::string::npos)
            names.insert(s);
    }
    for (const char* key : kResourceKeys) names.insert(resource(key));
    // A sheet description names its single picture under file_name.
    for (const char* spr : {"dat/skin01.spr", "dat/cellback.spr", "dat/cellback_small.spr", "dat/pathpoint.spr",
                            "dat/particles.spr", "dat/block.spr", "dat/insects.spr", "mui/dragon.spr",
                            "mui/cursor.spr"})
        names.insert(DataTree::properties(spr).getString("file_name", "0"));
    for (const char* seq : {"dat/hints/gameplay.xml", "dat/hints/gameplay2.xml"})
        for (const auto& group : DataTree::sequenceFrames(seq))
            for (const auto& frame : group) names.insert(frame);
    return names;
}

// Raw RGBA of pixel (x, y) counted from the top of the picture as viewed.
const unsigned char* pixelFromTop(const CImage& image, int x, int y) {
    // In a picture 128 high, y 0 is memory row 127 and y 127 is row 0.
    const int row = image.m_height - 1 - y;  // decoded pictures keep the bottom row first
    // Points into the image's own pixels, so it is valid only while the image lives and its pixels
    // stay unchanged.
    return &image.m_pixels[(static_cast<size_t>(row) * image.m_width + x) * image.m_components];
}

TEST(DataTreeFiles, EveryFileTheGameNamesExists) {
    // Expecting rather than asserting lets one run report all the missing files.
    for (const char* name : kNamedFiles) EXPECT_TRUE(DataTree::exists(name)) << name;
}

TEST(DataTreeFiles, ResourceListNamesEveryInterfaceKey) {
    const CPropertyFile list = DataTree::properties("mui/resourses.txt");
    for (const char* key : kResourceKeys) {
        // Checked before the lookup, because the fallback "0" would otherwise report a missing key
        // as a missing file.
        ASSERT_TRUE(list.has(key)) << key;
        EXPECT_TRUE(DataTree::exists(list.getString(key, "0"))) << key;
    }
}

TEST(DataTreePictures, EveryPictureDecodesAtAPowerOfTwoSize) {
    const std::set<std::string> names = allPictures();
    // A floor on the count keeps the loop from passing because the collection came out nearly
    // empty.
    EXPECT_GT(names.size(), 40u);
    for (const std::string& name : names) {
        const CImage image = DataTree::picture(name);
        ASSERT_FALSE(image.empty()) << name;
        EXPECT_TRUE(DataTree::isPowerOfTwo(image.m_width)) << name << " width " << image.m_width;
        EXPECT_TRUE(DataTree::isPowerOfTwo(image.m_height)) << name << " height " << image.m_height;
    }
}

TEST(DataTreePictures, BackgroundsHaveTheSizesTheirQuadsExpect) {
    struct Sized {
        std::string name;
        int width, height;
    };
    // The two dialog backgrounds match the dialog sizes in layouts_test.cpp, 512 by 512 and 512 by
    // 256; changing one means changing the other.
    const Sized cases[] = {
        {resource("m_main_window_back"), 1024, 1024}, {resource("m_options_window_back"), 1024, 1024},
        {resource("m_top_window_back"), 1024, 1024},  {resource("m_help_window_back"), 1024, 1024},
        {resource("m_cust_lev_wnd"), 1024, 1024},     {resource("m_continue_dlg_back"), 512, 512},
        {resource("m_enter_name_dlg_back"), 512, 256}, {"mui/bgs/intro.jpg", 1024, 1024},
        {"dat/game_bg.jpg", 1024, 1024},              {"dat/stat.jpg", 512, 512},
        {"dat/dymamite.png", 128, 128},               {"dat/dymamite_gray.png", 128, 128},
    };
    for (const Sized& c : cases) {
        const CImage image = DataTree::picture(c.name);
        EXPECT_EQ(image.m_width, c.width) << c.name;
        EXPECT_EQ(image.m_height, c.height) << c.name;
    }
}

// Widgets show one band per state: bands must divide the picture evenly and
// the states a player sees (normal, hover, pressed or checked) must differ.
TEST(DataTreePictures, BandPicturesHoldOneDistinctBandPerState) {
    struct Banded {
        std::string name;
        int bands;
        // May be lower than the number of bands: buttons have four, but only the first three must
        // differ, so the fourth may repeat one of them.
        int statesToCompare;
    };
    std::vector<Banded> cases = {{resource("m_check_box"), 4, 4}, {resource("m_enter_name_editbox"), 2, 2},
                                 {"dat/maun_menu_btn.tga", 4, 3}};
    for (const char* key : {"m_new_game_btn", "m_quit_game_btn", "m_help_btn", "m_top7_btn", "m_options_btn",
                            "m_back_btn", "m_cancel_btn", "m_ok_btn", "m_start_btn", "m_continuesaved_btn",
                            "m_startnew_btn", "m_help_next_btn", "m_help_prev_btn"})
        cases.push_back({resource(key), 4, 3});
    for (const Banded& c : cases) {
        const CImage image = DataTree::picture(c.name);
        ASSERT_FALSE(image.empty()) << c.name;
        // Checked first, since the division below would drop the remainder: 130 rows in 4 bands
        // would leave 2 rows in no band.
        ASSERT_EQ(image.m_height % c.bands, 0) << c.name;
        const int bandHeight = image.m_height / c.bands;
        // State k is band k counted from the bottom of the picture as viewed.
        auto bandDiffers = [&](int a, int b) {
            long difference = 0;
            for (int y = 0; y < bandHeight; ++y)
                for (int x = 0; x < image.m_width; ++x) {
                    // Band a starts (bands - a) band heights from the top. With 4 bands of 32
                    // rows, state 1 covers rows 96 to 127 and state 4 rows 0 to 31.
                    const unsigned char* p = pixelFromTop(image, x, (c.bands - a) * bandHeight + y);
                    const unsigned char* q = pixelFromTop(image, x, (c.bands - b) * bandHeight + y);
                    // All components count, alpha included, so bands that differ only in
                    // transparency still count as different.
                    for (int i = 0; i < image.m_components; ++i) difference += std::abs(p[i] - q[i]);
                }
            // The bands must differ by more than 1 per pixel on average, summed over the
            // components: for a band of 128 by 32 the sum must exceed 4096.
            return difference > static_cast<long>(image.m_width) * bandHeight;
        };
        // Three states give the pairs 1-2, 1-3 and 2-3; four states give six pairs.
        for (int a = 1; a <= c.statesToCompare; ++a)
            for (int b = a + 1; b <= c.statesToCompare; ++b)
                EXPECT_TRUE(bandDiffers(a, b)) << c.name << " states " << a << " and " << b << " look alike";
    }
}

TEST(DataTreePictures, FontBuildsWithAllNinetyFourGlyphs) {
    const std::vector<unsigned char> bytes = DataTree::bytes("mui/font.tga");
    CFont font;
    ASSERT_TRUE(font.build(bytes.data(), bytes.size(), nullptr));
    // The counter is an int and is narrowed only for the lookup, so the loop bound cannot wrap.
    for (int c = CFont::kFirstGlyph; c < CFont::kFirstGlyph + CFont::kGlyphCount; ++c) {
        const CFont::Glyph* glyph = font.glyph(static_cast<unsigned char>(c));
        // Must come before the member checks, which go through this pointer.
        ASSERT_NE(glyph, nullptr) << static_cast<char>(c);
        EXPECT_TRUE(glyph->present) << static_cast<char>(c);
        EXPECT_GT(glyph->sRight, glyph->sLeft) << static_cast<char>(c);
    }
    // Readable from size 10 up: the lines are drawn big enough that a size-42
    // text is barely magnified, and narrow glyphs keep a visible width at 10.
    const float linePixels = font.lineHeight() * font.height();
    // The line height is a fraction of the font picture's height: 0.08 of 512 rows would be about
    // 41 pixels, inside the range.
    EXPECT_GE(linePixels, 32.0f);
    EXPECT_LE(linePixels, 64.0f);
    EXPECT_GT(font.glyphWidth('i', 10.0f), 1.5f);
    // The longer text contains the shorter one, so its width must come out larger if the
    // characters are being added up.
    EXPECT_GT(font.textWidth("Level completed!", 36.0f), font.textWidth("Level", 36.0f));
}

TEST(DataTreePictures, DynamiteMeterPicturesShareOneShape) {
    const CImage coloured = DataTree::picture("dat/dymamite.png");
    const CImage grey = DataTree::picture("dat/dymamite_gray.png");
    // The comparison below reads alpha as the fourth component, so both pictures need one.
    ASSERT_EQ(coloured.m_components, 4);
    ASSERT_EQ(grey.m_components, 4);
    ASSERT_EQ(coloured.m_width * coloured.m_height, grey.m_width * grey.m_height);
    int opaque = 0, mismatched = 0, greyish = 0, colourful = 0;
    for (int y = 0; y < grey.m_height; ++y)
        for (int x = 0; x < grey.m_width; ++x) {
            const unsigned char* c = pixelFromTop(coloured, x, y);
            const unsigned char* g = pixelFromTop(grey, x, y);
            // The shape is what lies above half alpha; a pixel solid in one picture and not in the
            // other is a mismatch.
            if ((c[3] > 127) != (g[3] > 127)) ++mismatched;
            if (g[3] > 127) {
                ++opaque;
                // Grey means neighbouring channels are less than 24 apart: 120, 110, 100 counts,
                // 120, 90, 80 does not.
                if (std::abs(g[0] - g[1]) < 24 && std::abs(g[1] - g[2]) < 24) ++greyish;
                // Colour is judged by red against blue: 200, 80, 60 differs by 140 and counts.
                // Only pixels solid in the grey picture are considered.
                if (std::abs(c[0] - c[2]) > 60) ++colourful;
            }
        }
    // Keeps the ratios below from resting on a handful of pixels; at 128 by 128, 2000 is about an
    // eighth of the picture.
    EXPECT_GT(opaque, 2000);
    // With 5000 solid pixels, fewer than 50 may mismatch, more than 4500 must be grey and more
    // than 2500 colourful.
    EXPECT_LT(mismatched, opaque / 100);
    EXPECT_GT(greyish, opaque * 9 / 10);
    EXPECT_GT(colourful, opaque / 2);
}

}  // namespace
