// Particles and floating texts: how they move, fade and when they are gone;
// hint popups: fading in, the click and fading out; hint records from XML.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "files/xml.h"
#include "game/effects.h"
#include "game/hint_popup.h"
#include "game/hint_record.h"
#include "app/core/random.h"

namespace {

// One update of 30 ms moves the particle by its velocity times its life and then takes fade off
// the life. With fade 0.05 the first update moves it by 3 and leaves life 0.95, the second moves
// it by 2.85, and so on.
TEST(Effects, AParticleWithFade005LivesTwentyOneUpdatesAndSlowsDown) {
    CEffects effects(nullptr, nullptr);
    effects.spawnParticle(4.0f, 100, 200, 0, 1, 3.0f, -6.0f, 0, 0);
    ASSERT_EQ(effects.particles().size(), 1u);
    CParticle& particle = *effects.particles()[0];
    EXPECT_FLOAT_EQ(particle.life, 1.0f);
    EXPECT_GE(particle.fade, 0.05f);
    EXPECT_LE(particle.fade, 0.05f + 0.0005f * 99.0f + 1e-6f);
    // Replaces the random fade, which can be as high as 0.0995, so that the number of updates and
    // the distance below can be worked out.
    particle.fade = 0.05f;

    float previousStep = 0.0f;
    for (int update = 1; update <= 19; ++update) {
        const float x = particle.sprite->m_position.x;
        effects.update(30.0f);
        // Stops here if the particle is already gone, because the reference would then point to a
        // destroyed object.
        ASSERT_EQ(effects.particles().size(), 1u) << "still alive after update " << update;
        const float step = particle.sprite->m_position.x - x;
        // The first update has no earlier step to compare with: previousStep is still 0 and the
        // check would fail.
        if (update > 1) {
            EXPECT_LT(step, previousStep) << "its speed follows its life";
        }
        previousStep = step;
    }
    // The 19 moves use lives 1, 0.95 and so on down to 0.1. They add up to 19 - 0.05 * (0 + 1 +
    // ... + 18) = 10.45, so x has grown by 31.35.
    EXPECT_NEAR(particle.sprite->m_position.x - 100.0f, 3.0f * (19.0f - 0.05f * 171.0f), 1e-3);
    // Twenty steps of 0.05 take the life to zero give or take the rounding of
    // single precision (a hair below it here); the twenty-first ends it for sure.
    EXPECT_NEAR(particle.life, 0.05f, 1e-5);
    effects.update(30.0f);
    if (!effects.particles().empty()) effects.update(30.0f);
    EXPECT_TRUE(effects.particles().empty());
}

TEST(Effects, ParticleSizeAndSpriteComeFromThePrototype) {
    // Declared before the effects that are given its address, so it is destroyed after them.
    CSheetSprite prototype(nullptr, "");
    prototype.setFrameSize(32.0f, 32.0f);
    CEffects effects(&prototype, nullptr);
    effects.spawnParticle(0.0f, 1, 2, 3, 4, 0, 0, 0, 0);
    effects.spawnParticle(6.0f, 1, 2, 3, 4, 0, 0, 0, 0);
    const CSheetSprite& own = *effects.particles()[0]->sprite;
    EXPECT_FLOAT_EQ(own.frameWidth(), 32.0f) << "size 0 keeps the sprite's own size";
    EXPECT_FLOAT_EQ(own.frameHeight(), 32.0f);
    EXPECT_FLOAT_EQ(effects.particles()[1]->sprite->frameWidth(), 6.0f);
    EXPECT_TRUE(own.blend());
    EXPECT_TRUE(own.m_upright);
    EXPECT_FLOAT_EQ(own.m_position.z, 3.0f);
    EXPECT_FLOAT_EQ(own.m_position.w, 4.0f);
}

// The text rises and grows from its first update on; only the alpha waits for the random delay.
TEST(Effects, AFloatingTextRisesGrowsAndFadesAfterItsDelay) {
    CEffects effects(nullptr, nullptr);
    effects.spawnText("100", 300, 200, 0, 1, 24, 0, -0.5f, 0, 0, 1, 1, 1, 1);
    ASSERT_EQ(effects.texts().size(), 1u);
    CFloatingText& text = *effects.texts()[0];
    EXPECT_FLOAT_EQ(text.position.y, 212.0f) << "stored half its size lower";
    EXPECT_GE(text.delayMs, 200.0f);
    EXPECT_LE(text.delayMs, 599.0f);
    const float delay = text.delayMs;

    int updates = 0;
    // The cap turns a text that stays for ever into a failed check instead of an endless loop.
    while (effects.texts().size() == 1 && updates < 1000) {
        const float y = text.position.y;
        const float size = text.size;
        const float alpha = text.colour.a;
        effects.update(30.0f);
        ++updates;
        // The update may just have removed the text, and then the reference must not be read any
        // more.
        if (effects.texts().empty()) break;
        EXPECT_FLOAT_EQ(text.position.y, y - 0.5f);
        EXPECT_FLOAT_EQ(text.size, size + 0.25f);
        // With a delay of 200 ms, updates 1 to 6 (180 ms) leave alpha at 1 and update 7 (210 ms)
        // is the first to lower it.
        const bool delayRunning = 30.0f * updates <= delay;
        if (delayRunning) {
            EXPECT_FLOAT_EQ(text.colour.a, 1.0f) << "update " << updates;
        } else {
            EXPECT_LT(text.colour.a, alpha) << "update " << updates;
        }
    }
    EXPECT_TRUE(effects.texts().empty());
    // Delay plus a full fade at 0.02 to 0.0699 alpha per 30 ms.
    EXPECT_GT(updates, static_cast<int>(delay / 30.0f) + 14);
    // The slowest fade needs 1 / 0.02 = 50 updates and the fastest 1 / 0.0699, rounded up to 15.
    // The limits of more than 14 and at most 52 leave a little room for rounding and for a delay
    // that ends between two updates.
    EXPECT_LE(updates, static_cast<int>(delay / 30.0f) + 52);
}

// Points of lines that explode together must each stay readable.
TEST(Effects, AFloatingTextThatWouldOverlapAnotherGoesAboveIt) {
    // Both texts are 24 high and are stored 12 lower than asked. At y 218 the second would sit at
    // 230, 18 below the first and overlapping it; at y 236 it sits at 248, which is clear of it.
    const struct {
        const char* what;
        float x2, y2;
        bool moved;
    } cases[] = {
        {"the same cell twice", 300, 200, true},
        {"a two-digit number on the next cell", 340, 200, true},
        {"two cells away", 380, 200, false},
        {"half a line lower", 300, 218, true},
        {"a row of cells lower", 300, 236, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CEffects effects(nullptr, nullptr);
        effects.spawnText("14", 300, 200, 0, 1, 24, 0, -0.5f, 0, 0, 1, 1, 1, 1);
        effects.spawnText("12", c.x2, c.y2, 0, 1, 24, 0, -0.5f, 0, 0, 1, 1, 1, 1);
        const CFloatingText& first = *effects.texts()[0];
        const CFloatingText& second = *effects.texts()[1];
        EXPECT_FLOAT_EQ(first.position.y, 212.0f) << "the first stays where it was put";
        if (c.moved) {
            EXPECT_LE(second.position.y, first.position.y - 24.0f) << "a whole line above";
        } else {
            EXPECT_FLOAT_EQ(second.position.y, c.y2 + 12.0f);
        }
    }

    // A third on the same cell climbs over both.
    CEffects effects(nullptr, nullptr);
    // No update runs between the spawns, so the place is found at spawn time: 212, then 188, then
    // 164.
    for (int i = 0; i < 3; ++i) effects.spawnText("10", 300, 200, 0, 1, 24, 0, -0.5f, 0, 0, 1, 1, 1, 1);
    EXPECT_FLOAT_EQ(effects.texts()[2].get()->position.y, 212.0f - 48.0f);
}

TEST(Effects, FinishedElementsLeaveWithoutDisturbingTheOrderOfOthers) {
    CEffects effects(nullptr, nullptr);
    for (int i = 0; i < 4; ++i) effects.spawnParticle(1.0f, static_cast<float>(i), 0, 0, 1, 0, 0, 0, 0);
    // Two neighbours end in the same update, which would show a removal loop that skips the
    // element after an erased one. Life 0.01 is less than the smallest fade of 0.05, so one update
    // is enough.
    effects.particles()[1]->life = 0.01f;
    effects.particles()[2]->life = 0.01f;
    effects.update(30.0f);
    ASSERT_EQ(effects.particles().size(), 2u);
    // The particles have no velocity, so x still holds the number each was spawned with.
    EXPECT_FLOAT_EQ(effects.particles()[0]->sprite->m_position.x, 0.0f);
    EXPECT_FLOAT_EQ(effects.particles()[1]->sprite->m_position.x, 3.0f);
}

// The trail and sparkle rounds follow the time the effects were updated
// with: each case is the updates of one frame after another and the rounds
// each frame takes.
TEST(Effects, DecorationRoundsFollowTimeNotDrawnFrames) {
    constexpr float kPeriod = CEffects::kMsPerDecorationRound;
    struct Case {
        const char* what;
        std::vector<float> updateMs;  // per frame; negative: no update that frame
        std::vector<int> rounds;      // taken after each frame's update
    };
    // Time short of a period is carried over: two halves give 0 and then 1 round. What exceeds the
    // most rounds is dropped, so the frame after the stall takes 1 round and not the rest of the
    // 40.
    const Case cases[] = {
        {"60 frames a second: one round a frame", {kPeriod, kPeriod, kPeriod, kPeriod}, {1, 1, 1, 1}},
        {"120 frames a second: one round every other frame", {kPeriod / 2, kPeriod / 2, kPeriod / 2, kPeriod / 2},
         {0, 1, 0, 1}},
        {"30 frames a second: two rounds a frame", {2 * kPeriod, 2 * kPeriod}, {2, 2}},
        {"no updates (a paused game): no rounds however often it is drawn", {-1, -1, -1}, {0, 0, 0}},
        {"a stalled frame brings at most the most rounds", {40 * kPeriod, kPeriod}, {CEffects::kMostDecorationRounds, 1}},
        {"a drawn frame without time before the first update", {0.0f, kPeriod}, {0, 1}},
    };
    for (const Case& c : cases) {
        CEffects effects(nullptr, nullptr);
        std::vector<int> taken;
        for (float ms : c.updateMs) {
            if (ms >= 0.0f) effects.update(ms);
            // Taking the rounds also uses them up; otherwise steady frames would report 1, 2, 3, 4
            // instead of 1 each.
            taken.push_back(effects.takeDecorationRounds());
        }
        EXPECT_EQ(taken, c.rounds) << c.what;
    }
}

TEST(HintPopup, FadesInOver600MsAndOutOver630MsAfterAClick) {
    CHintPopup popup(nullptr, 0);
    // Each update adds 0.05, so 19 of them reach about 0.95 and the twentieth reaches 1.
    for (int i = 0; i < 19; ++i) EXPECT_FALSE(popup.update(30.0f));
    EXPECT_LT(popup.alpha(), 1.0f);
    EXPECT_FALSE(popup.update(30.0f));
    EXPECT_NEAR(popup.alpha(), 1.0f, 1e-5f);
    const float shown = popup.alpha();
    popup.update(30.0f);  // waiting for the click
    // Rounding may leave alpha a hair below 1 after twenty steps, and the extra update could then
    // still change it. The value has to stand still only if full alpha was reached.
    if (shown >= 1.0f) {
        EXPECT_FLOAT_EQ(popup.alpha(), shown);
    }

    popup.click();
    EXPECT_LT(popup.speed(), 0.0f);
    // Counts the updates that returned false; the one that reports the end is not included, hence
    // the + 1 below.
    int updates = 0;
    while (!popup.update(30.0f) && updates < 100) ++updates;
    // 630 ms in exact arithmetic; the rounding of single precision can take
    // the last step below zero one update early.
    EXPECT_GE(updates + 1, 20);
    EXPECT_LE(updates + 1, 21);
}

// Five updates reach alpha 0.25. After the click the values are 0.20, 0.15, 0.10, 0.05, about 0
// and then below zero, which makes six updates.
TEST(HintPopup, AClickDuringTheFadeInTurnsBackFromThere) {
    CHintPopup popup(nullptr, 0);
    for (int i = 0; i < 5; ++i) popup.update(30.0f);
    const float reached = popup.alpha();
    popup.click();
    popup.click();  // a second click changes nothing
    // A click that merely flipped the sign of the speed would have it positive again after the
    // second one.
    EXPECT_FLOAT_EQ(popup.speed(), -CHintPopup::kFadeSpeedPerStep);
    popup.update(30.0f);
    EXPECT_FLOAT_EQ(popup.alpha(), reached - 0.05f);
    // Starts at 1 for the update already made above.
    int updates = 1;
    while (!popup.update(30.0f)) ++updates;
    EXPECT_EQ(updates + 1, 6);
}

TEST(HintPopup, AClickBeforeTheFirstUpdateStillFinishes) {
    CHintPopup popup(nullptr, 0);
    popup.click();
    int updates = 0;
    while (!popup.update(30.0f) && updates < 100) ++updates;
    EXPECT_EQ(updates, 0) << "a popup clicked at alpha 0 finishes on its next update";
    EXPECT_LT(popup.alpha(), 0.0f);
}

TEST(HintRecords, EachChildOfTheRootIsOneHintWithItsPosition) {
    // The three children have different element names, so the name plays no part in what counts as
    // a hint. The text inside the second and the extra attribute of the third add no record.
    const std::string xml =
        "<hints><hint posx=\"100\" posy=\"50\"/><whatever posy=\"7.5\">text</whatever>"
        "<h posx=\"abc\" posy=\"12\" other=\"1\"/></hints>";
    Xml::CXmlNode root;
    root.parse(xml.c_str(), xml.size());
    const std::vector<CHintRecord> hints = hintRecordsFrom(root);
    ASSERT_EQ(hints.size(), 3u);
    EXPECT_FLOAT_EQ(hints[0].x, 100.0f);
    EXPECT_FLOAT_EQ(hints[0].y, 50.0f);
    EXPECT_FLOAT_EQ(hints[1].x, 0.0f) << "missing";
    EXPECT_FLOAT_EQ(hints[1].y, 7.5f);
    EXPECT_FLOAT_EQ(hints[2].x, 0.0f) << "unreadable";
    EXPECT_FLOAT_EQ(hints[2].y, 12.0f);
}

}  // namespace
