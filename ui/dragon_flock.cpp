/*
 * Builds a set of flyers with their own sprites, moves them and draws them. create() empties the
 * flock before filling it, so calling it again with another style replaces the dragons. In
 * update() each flyer moves first and steer() runs afterwards, so the edge test judges the
 * position just reached.
 */
#include "ui/dragon_flock.h"

#include "app/core/random.h"
#include "graphics/sheet_sprite.h"
#include "ui/interface_resources.h"

namespace {

constexpr float kCalmFps = 10.0f;
constexpr float kLivelyFps = 45.0f;
constexpr int kCalmGroups = 3;
constexpr int kLivelyGroups = 4;
// A dragon beyond these edges has left the window and starts again below it.
constexpr float kLeftEdge = -50.0f;
constexpr float kTopEdge = -50.0f;
constexpr float kRightEdge = 850.0f;
constexpr float kBottomEdge = 750.0f;
constexpr float kRestartY = 650.0f;

// The bound is included, hence the + 1: randomUpTo(99) asks for below(100).
int randomUpTo(int k) { return DecorRandom::below(k + 1); }

std::unique_ptr<CSheetSprite> dragonSprite(const CSheetSprite* prototype) {
    // Each dragon gets its own copy, because speed of animation, group and frame are set per
    // dragon.
    auto sprite = prototype != nullptr ? std::make_unique<CSheetSprite>(*prototype)
                                       : std::make_unique<CSheetSprite>(nullptr, "");
    sprite->setBlend(true);
    sprite->m_upright = true;
    return sprite;
}

void setStartPose(CSprite& sprite, CDragonFlock::Style style, int index) {
    if (style == CDragonFlock::Style::Calm) {
        sprite.setFps(kCalmFps);
        sprite.setGroup(randomUpTo(kCalmGroups - 1));
        sprite.setFrame(0);
        return;
    }
    sprite.setFps(kLivelyFps);
    // Twelve dragons over four groups gives three per group; index 5, for example, gets group 1.
    sprite.setGroup(index % kLivelyGroups);
    // An empty sprite has no frame to choose from.
    sprite.setFrame(sprite.frames() > 0 ? randomUpTo(sprite.frames() - 1) : 0);
}

}  // namespace

void CDragonFlock::create(Style style) {
    const CInterfaceResources* resources = interfaceResources();
    create(style, resources != nullptr ? resources->dragonSprite() : nullptr);
}

void CDragonFlock::create(Style style, const CSheetSprite* prototype) {
    m_flyers.clear();
    for (int i = 0; i < kDragonCount; ++i) {
        std::unique_ptr<CSheetSprite> sprite = dragonSprite(prototype);
        setStartPose(*sprite, style, i);
        const float x = static_cast<float>(randomUpTo(799));
        // A start at 600 to 699 stays above kBottomEdge, so the first steer() does not count the
        // dragon as gone.
        const float y = 600.0f + static_cast<float>(randomUpTo(99));
        const float speed = static_cast<float>(randomUpTo(99)) * 0.01f + 1.0f;
        // Runs from -0.5 to 0.495; the turns given later in steer() reach twice as far.
        const float turn = static_cast<float>(randomUpTo(199) - 100) * 0.005f;
        m_flyers.push_back(std::make_unique<CFlyer>(std::move(sprite), x, y, 0.0f, 1.0f, speed, turn));
    }
}

void CDragonFlock::steer(CFlyer& flyer) {
    // One value in twenty triggers this, and it is tried once per update, so the rate follows the
    // number of updates and not the elapsed time.
    if (DecorRandom::below(20) == 11) flyer.m_turn = static_cast<float>(randomUpTo(199) - 100) * 0.01f;
    // The restart point lies inside all four edges, otherwise the dragon would be restarted on
    // each update. Its speed and turn are kept.
    if (flyer.m_y < kTopEdge || flyer.m_x < kLeftEdge || flyer.m_y > kBottomEdge || flyer.m_x > kRightEdge) {
        flyer.m_x = static_cast<float>(randomUpTo(799));
        flyer.m_y = kRestartY;
        flyer.m_z = 0.0f;
        flyer.m_w = 1.0f;
    }
}

// The pointer does not move within one update, so it is read once for all.
void CDragonFlock::update(float elapsedMs) { update(elapsedMs, CFlyer::pointerPosition()); }

void CDragonFlock::update(float elapsedMs, CPoint cursor) {
    for (auto& flyer : m_flyers) {
        flyer->update(elapsedMs, cursor);
        steer(*flyer);
    }
}

void CDragonFlock::draw() const {
    for (const auto& flyer : m_flyers)
        if (!flyer->isFlying()) flyer->draw();
    for (const auto& flyer : m_flyers)
        if (flyer->isFlying()) flyer->draw();
}
