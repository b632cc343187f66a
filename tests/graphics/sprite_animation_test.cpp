/*
 * Feeds milliseconds by hand into the sprite base class and checks the frame, group and time that
 * result, with no window or picture involved. Time accumulates in update, and the frame is that
 * time divided by the frame duration. setFrame moves the time as well, so later updates continue
 * from the chosen frame. Most cases use 4 frames at 10 fps, which makes a frame 100 ms and a full
 * pass 400 ms.
 */
#include <gtest/gtest.h>

#include "graphics/sprite.h"

namespace {

// The animation lives in the base; a sprite without pictures is enough.
class AnimatedSprite : public CSprite {
public:
    // Sets the counts directly, since load here reads nothing and returns false.
    AnimatedSprite(int groups, int frames) {
        m_groups = groups;
        m_frames = frames;
    }
    bool load(CResourcePack*, const unsigned char*, size_t) override { return false; }
    void release() override {}
    void draw() override {}
    void copyWithPictures(const CSprite& other) override { copyFrom(other); }
};

TEST(SpriteAnimation, DefaultsToThreeFramesPerSecond) {
    AnimatedSprite sprite(1, 4);
    EXPECT_FLOAT_EQ(sprite.frameDuration(), 333.33334f);
    EXPECT_TRUE(sprite.m_visible);
    EXPECT_FALSE(sprite.m_upright);
    EXPECT_FLOAT_EQ(sprite.m_position.w, 1.0f);
}

TEST(SpriteAnimation, FrameFollowsTheAccumulatedTime) {
    AnimatedSprite sprite(1, 4);
    sprite.setFps(10.0f);
    const struct {
        int frame;
        float time;
    } expected[] = {{0, 30.0f}, {0, 60.0f}, {0, 90.0f}, {1, 120.0f}};
    // At 100 ms a frame, 90 ms is still frame 0 and 120 ms is frame 1.
    for (const auto& e : expected) {
        sprite.update(30.0f);
        EXPECT_EQ(sprite.frame(), e.frame);
        EXPECT_FLOAT_EQ(sprite.time(), e.time);
    }
}

TEST(SpriteAnimation, PassingTheLastFrameLoopsBackByOnePass) {
    AnimatedSprite sprite(1, 4);
    sprite.setFps(10.0f);
    // Puts the time at 300 ms, so the next update reaches 390 ms, just short of the pass's end.
    sprite.setFrame(3);
    sprite.update(90.0f);
    EXPECT_EQ(sprite.frame(), 3);
    sprite.update(30.0f);   // 420 ms
    EXPECT_EQ(sprite.frame(), 0);
    EXPECT_FLOAT_EQ(sprite.time(), 20.0f);
}

TEST(SpriteAnimation, OneLongUpdateTakesOffOnlyOnePass) {
    AnimatedSprite sprite(1, 4);
    sprite.setFps(10.0f);
    // 950 ms is past the last frame, so the frame is 0 and one pass comes off: 950 - 400 = 550.
    sprite.update(950.0f);
    EXPECT_EQ(sprite.frame(), 0);
    EXPECT_FLOAT_EQ(sprite.time(), 550.0f);
    // An update of 0 still takes off a pass. The frame comes from the 550 ms before the
    // subtraction, so it is 0 although 150 ms remain; the next update turns those into frame 1.
    sprite.update(0.0f);
    EXPECT_EQ(sprite.frame(), 0);   // 5.5 frames in: still beyond the pass
    EXPECT_FLOAT_EQ(sprite.time(), 150.0f);
    sprite.update(0.0f);
    EXPECT_EQ(sprite.frame(), 1);
}

TEST(SpriteAnimation, FpsBelowTheMinimumIsClamped) {
    AnimatedSprite sprite(1, 4);
    sprite.setFps(0.0f);
    // One million ms a frame equals 0.001 fps, which keeps zero and negative rates out of the
    // division.
    EXPECT_FLOAT_EQ(sprite.frameDuration(), 1000000.0f);
    sprite.setFps(-5.0f);
    EXPECT_FLOAT_EQ(sprite.frameDuration(), 1000000.0f);
}

TEST(SpriteAnimation, SetFrameAndSetGroupFallBackToZero) {
    AnimatedSprite sprite(3, 4);
    sprite.setFps(10.0f);
    sprite.setFrame(2);
    EXPECT_EQ(sprite.frame(), 2);
    EXPECT_FLOAT_EQ(sprite.time(), 200.0f);
    // Valid frames are 0 to 3, so 4 is the first one out of range; the time returns to 0 with it.
    sprite.setFrame(4);
    EXPECT_EQ(sprite.frame(), 0);
    EXPECT_FLOAT_EQ(sprite.time(), 0.0f);
    sprite.setGroup(2);
    EXPECT_EQ(sprite.group(), 2);
    sprite.setGroup(5);
    EXPECT_EQ(sprite.group(), 0);
    sprite.setGroup(3);
    EXPECT_EQ(sprite.group(), 0);
}

TEST(SpriteAnimation, CopyTakesTheStateButNotTheName) {
    AnimatedSprite prototype(3, 4);
    prototype.setFps(20.0f);
    prototype.setGroup(2);
    // At 20 fps a frame lasts 50 ms, so 120 ms is frame 2.
    prototype.update(120.0f);
    prototype.setBlend(true);
    prototype.m_upright = true;
    prototype.m_position = Vec4{1, 2, 3, 4};
    prototype.setFrameSize(32.0f, 16.0f);
    // Starts with no groups or frames, so the counts checked below can only come from the
    // prototype.
    AnimatedSprite copy(0, 0);
    copy.copyWithPictures(prototype);
    EXPECT_EQ(copy.groups(), 3);
    EXPECT_EQ(copy.frames(), 4);
    EXPECT_EQ(copy.group(), 2);
    EXPECT_EQ(copy.frame(), 2);
    EXPECT_FLOAT_EQ(copy.time(), 120.0f);
    EXPECT_FLOAT_EQ(copy.frameDuration(), 50.0f);
    EXPECT_TRUE(copy.blend());
    EXPECT_TRUE(copy.m_upright);
    EXPECT_FLOAT_EQ(copy.m_position.z, 3.0f);
    EXPECT_FLOAT_EQ(copy.frameWidth(), 32.0f);
    EXPECT_FALSE(copy.ownsPictures());
    EXPECT_TRUE(copy.name().empty());
    // The copy animates on its own.
    copy.update(50.0f);
    // 120 + 50 = 170 ms is frame 3 for the copy, while the prototype stays at 120 ms.
    EXPECT_EQ(copy.frame(), 3);
    EXPECT_EQ(prototype.frame(), 2);
}

}  // namespace
