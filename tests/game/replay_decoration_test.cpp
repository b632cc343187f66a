// The decoration draws from its own generator: a recorded game replayed while
// dragons fly, particles and texts spawn and fade and the path trail and the
// picked ball's sparkles fizz ends on the same board as one replayed bare.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "game/effects.h"
#include "game/field_decor.h"
#include "game/rules/field.h"
#include "game/rules/field_host.h"
#include "game/rules/game_replay.h"
#include "ui/dragon_flock.h"

namespace fs = std::filesystem;

namespace {

// Particles and texts go to a real manager, as the game's host sends them.
class DecoratingHost : public FieldHost {
public:
    // The manager is borrowed, so it has to outlive the host; the test declares it first for that
    // reason. Sounds, pointer and level calls keep what the base class does.
    explicit DecoratingHost(CEffects& effects) : m_effects(effects) {}
    void spawnParticle(float size, const Vec4& p, const Vec4& v) override {
        m_effects.spawnParticle(size, p.x, p.y, p.z, p.w, v.x, v.y, v.z, v.w);
    }
    void spawnText(const std::string& text, const Vec4& p, float size, const Vec4& v, const Color& c) override {
        // The manager takes single numbers, with the size between position and velocity and the
        // colour last.
        m_effects.spawnText(text, p.x, p.y, p.z, p.w, size, v.x, v.y, v.z, v.w, c.r, c.g, c.b, c.a);
    }

private:
    CEffects& m_effects;
};

TEST(ReplayDecoration, DragonsParticlesAndSparklesOnOrOffGiveTheSameBoard) {
    const struct {
        const char* name;
        bool dragons;
        bool particles;
    } options[] = {
        {"bare", false, false},
        {"dragons", true, false},
        {"particles and sparkles", false, true},
        {"everything", true, true},
    };
    int boards = 0;
    for (const auto& entry : fs::directory_iterator(VELMORA_SOURCE_DIR "/tests/game/data/replays")) {
        GameReplay replay;
        std::string error;
        ASSERT_TRUE(Replay::load(entry.path().string(), replay, error)) << error;
        for (const ReplayBoard& board : replay.boards) {
            // Replay::play gives null for a restored board, which would fail the assertion below.
            if (board.restored) continue;
            ++boards;
            for (const auto& option : options) {
                // Manager, host and flock are made anew for each replay, so no particle or dragon
                // carries over from one option to the next.
                CEffects effects(nullptr, nullptr);
                DecoratingHost decorating(effects);
                CDragonFlock dragons;
                if (option.dragons) dragons.create(CDragonFlock::Style::Lively, nullptr);
                long long particlesSeen = 0;
                // Replay::play is handed this function and gives it the board and the milliseconds
                // to decorate with.
                const auto decorate = [&](CField& field, float ms) {
                    if (option.dragons) dragons.update(ms, CPoint{400, 300});
                    if (option.particles) {
                        spawnPathTrail(field, decorating);
                        spawnPickedBallSparkles(field, decorating);
                        // Adds up the particles alive at each call, before the update can remove
                        // any, so one that lasts ten calls counts ten times. Only whether the sum
                        // is above zero matters.
                        particlesSeen += static_cast<long long>(effects.particles().size());
                        effects.update(ms);
                    }
                };
                const std::unique_ptr<CField> field =
                    Replay::play(board, option.particles ? &decorating : nullptr, decorate);
                ASSERT_NE(field, nullptr);
                // Each option is held against the recording, not against the others; if all four
                // match it, they agree on everything it compares.
                EXPECT_EQ(Replay::compareWithRecording(board, *field), "")
                    << entry.path().filename().string() << " level " << board.levelNumber << ", " << option.name;
                if (option.particles) {
                    // Guards against a pass in which no particle ever appeared.
                    EXPECT_GT(particlesSeen, 0) << "the decoration ran";
                }
            }
        }
    }
    EXPECT_GE(boards, 3);
}

}  // namespace
