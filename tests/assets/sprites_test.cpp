// The sprite sheets and sequences hold the groups and frames their users
// select, with whole-pixel cells, and the pictures in them do their jobs:
// balls that tell apart without colour, tiles that fit the board's grid,
// a cursor whose tip is the frame's centre.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "data_tree.h"

namespace {

struct Sheet {
    CImage picture;
    int groups = 0, frames = 0;
    int frameWidth() const { return picture.m_width / frames; }
    int frameHeight() const { return picture.m_height / groups; }
    // RGBA of (x, y) inside the cell of (frame, group), y from the cell's top as
    // drawn upright; group 0 is the bottom strip of the picture.
    const unsigned char* at(int frame, int group, int x, int y) const {
        const int row = group * frameHeight() + (frameHeight() - 1 - y);
        const int col = frame * frameWidth() + x;
        return &picture.m_pixels[(static_cast<size_t>(row) * picture.m_width + col) * picture.m_components];
    }
};

Sheet loadSheet(const std::string& spr) {
    const CPropertyFile description = DataTree::properties(spr);
    Sheet sheet;
    sheet.groups = description.getInt("groups", 1);
    sheet.frames = description.getInt("frames", 1);
    sheet.picture = DataTree::picture(description.getString("file_name", "0"));
    return sheet;
}

long cellDifference(const Sheet& s, int frameA, int groupA, int frameB, int groupB) {
    long d = 0;
    for (int y = 0; y < s.frameHeight(); ++y)
        for (int x = 0; x < s.frameWidth(); ++x)
            for (int i = 0; i < 4; ++i) d += std::abs(s.at(frameA, groupA, x, y)[i] - s.at(frameB, groupB, x, y)[i]);
    return d;
}

TEST(DataTreeSprites, SheetsHaveTheGroupsAndFramesTheirUsersSelect) {
    struct Need {
        const char* spr;
        int groups, frames;
        int frameWidth, frameHeight;  // 0: any
    };
    const Need needs[] = {
        {"dat/skin01.spr", 16, 8, 32, 32},    // colours 0 to 15, an idle loop, drawn 32 wide
        {"dat/cellback.spr", 5, 1, 0, 0},     // states 0 to 4
        {"dat/cellback_small.spr", 4, 1, 0, 0},  // dirty, clean, worn, locked
        {"dat/pathpoint.spr", 1, 1, 0, 0},
        {"dat/particles.spr", 3, 2, 0, 0},    // random glow groups and frames
        {"dat/block.spr", 1, 1, 32, 32},      // over a 32-unit ball
        {"dat/insects.spr", 1, 1, 0, 0},
        {"mui/dragon.spr", 4, 4, 0, 0},       // four colours (i mod 4), a wing beat
        {"mui/cursor.spr", 1, 1, 0, 0},
    };
    for (const Need& need : needs) {
        const Sheet sheet = loadSheet(need.spr);
        ASSERT_FALSE(sheet.picture.empty()) << need.spr;
        ASSERT_EQ(sheet.picture.m_components, 4) << need.spr << " needs an alpha channel";
        EXPECT_GE(sheet.groups, need.groups) << need.spr;
        EXPECT_GE(sheet.frames, need.frames) << need.spr;
        EXPECT_EQ(sheet.picture.m_width % sheet.frames, 0) << need.spr;
        EXPECT_EQ(sheet.picture.m_height % sheet.groups, 0) << need.spr;
        if (need.frameWidth) {
            EXPECT_EQ(sheet.frameWidth(), need.frameWidth) << need.spr;
        }
        if (need.frameHeight) {
            EXPECT_EQ(sheet.frameHeight(), need.frameHeight) << need.spr;
        }
    }
}

TEST(DataTreeSprites, EveryAnimatedGroupMoves) {
    for (const char* spr : {"dat/skin01.spr", "mui/dragon.spr", "mui/cursor.spr"}) {
        const Sheet s = loadSheet(spr);
        for (int g = 0; g < s.groups; ++g) {
            long most = 0;
            for (int f = 1; f < s.frames; ++f) most = std::max(most, cellDifference(s, 0, g, f, g));
            EXPECT_GT(most, 2000) << spr << " group " << g << " stands still";
        }
    }
}

// Without colour, every regular ball must still look different: compare the
// light-and-dark pattern (each pixel against the ball's mean brightness).
TEST(DataTreeSprites, RegularBallsDifferByShapeAloneAndSpecialsStandOut) {
    const Sheet s = loadSheet("dat/skin01.spr");
    const int w = s.frameWidth(), h = s.frameHeight();
    auto pattern = [&](int group) {
        std::vector<float> lum(static_cast<size_t>(w) * h);
        float mean = 0;
        int n = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const unsigned char* p = s.at(0, group, x, y);
                lum[y * w + x] = p[3] < 128 ? -1 : 0.299f * p[0] + 0.587f * p[1] + 0.114f * p[2];
                if (p[3] >= 128) mean += lum[y * w + x], ++n;
            }
        mean /= std::max(n, 1);
        std::vector<int> bits;
        for (float v : lum) bits.push_back(v < 0 ? 0 : (v > mean + 25 ? 2 : 1));
        return bits;
    };
    std::vector<std::vector<int>> patterns;
    for (int g = 0; g < 16; ++g) patterns.push_back(pattern(g));
    for (int a = 0; a < 16; ++a) {
        // A ball fills its frame's middle and leaves the corners clear.
        EXPECT_GE(s.at(0, a, w / 2, h / 2)[3], 250) << "ball " << a;
        EXPECT_EQ(s.at(0, a, 0, 0)[3], 0) << "ball " << a;
        for (int b = a + 1; b < 16; ++b) {
            int differing = 0;
            for (size_t i = 0; i < patterns[a].size(); ++i) differing += patterns[a][i] != patterns[b][i];
            EXPECT_GE(differing, 30) << "balls " << a << " and " << b << " look alike without colour";
        }
    }
}

TEST(DataTreeSprites, CellTilesFitTheBoardGridAndTellTheirStatesApart) {
    const Sheet s = loadSheet("dat/cellback.spr");
    const int cx = s.frameWidth() / 2, cy = s.frameHeight() / 2;
    for (int state : {0, 1, 3, 4}) {
        int left = cx, right = cx, top = cy, bottom = cy;
        while (left > 0 && s.at(0, state, left - 1, cy)[3] > 0) --left;
        while (right < s.frameWidth() - 1 && s.at(0, state, right + 1, cy)[3] > 0) ++right;
        while (top > 0 && s.at(0, state, cx, top - 1)[3] > 0) --top;
        while (bottom < s.frameHeight() - 1 && s.at(0, state, cx, bottom + 1)[3] > 0) ++bottom;
        // Neighbours are 40 apart in a row; rows are 35.7 apart with a 20 offset.
        EXPECT_GE(right - left + 1, 36) << "state " << state;
        EXPECT_LE(right - left + 1, 41) << "state " << state;
        EXPECT_GE(bottom - top + 1, 40) << "state " << state;
        EXPECT_LE(bottom - top + 1, 48) << "state " << state;
    }
    for (int a : {0, 1, 3, 4})
        for (int b : {0, 1, 3, 4})
            if (a < b) {
                EXPECT_GT(cellDifference(s, 0, a, 0, b), 40L * s.frameWidth() * s.frameHeight() / 4)
                    << "states " << a << " and " << b;
            }
}

TEST(DataTreeSprites, CursorTipIsTheFrameCentre) {
    const Sheet s = loadSheet("mui/cursor.spr");
    const int cx = s.frameWidth() / 2, cy = s.frameHeight() / 2;
    for (int f = 0; f < s.frames; ++f) {
        EXPECT_GT(s.at(f, 0, cx, cy)[3], 100) << "frame " << f;
        int opaque = 0, upLeft = 0;
        for (int y = 0; y < s.frameHeight(); ++y)
            for (int x = 0; x < s.frameWidth(); ++x)
                if (s.at(f, 0, x, y)[3] > 200) {
                    ++opaque;
                    if (x < cx - 6 || y < cy - 6) ++upLeft;
                }
        EXPECT_GT(opaque, 100);
        EXPECT_LT(upLeft, opaque / 10) << "the pointer should hang down and right from its tip";
    }
}

TEST(DataTreeSprites, DemonstrationSequencesLoadFrameByFrame) {
    for (const char* xml : {"dat/hints/gameplay.xml", "dat/hints/gameplay2.xml"}) {
        const auto groups = DataTree::sequenceFrames(xml);
        ASSERT_EQ(groups.size(), 1u) << xml;
        ASSERT_GE(groups[0].size(), 10u) << xml;
        const CImage first = DataTree::picture(groups[0][0]);
        ASSERT_FALSE(first.empty()) << groups[0][0];
        for (const std::string& frame : groups[0]) {
            const CImage image = DataTree::picture(frame);
            EXPECT_EQ(image.m_width, first.m_width) << frame;
            EXPECT_EQ(image.m_height, first.m_height) << frame;
        }
    }
}

}  // namespace
