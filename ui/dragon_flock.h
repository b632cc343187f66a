// The twelve decorative dragons a menu window owns: created from the interface
// resources' dragon sprite, steered and wrapped around by the window's rules,
// and drawn after the window's content, hovering ones first so that flying
// ones pass over them.
#pragma once

#include <memory>
#include <vector>

#include "graphics/flyer.h"

class CSheetSprite;

class CDragonFlock {
public:
    static constexpr int kDragonCount = 12;

    // The level choice and help windows animate their dragons slowly, from the
    // first frame of a random group; the main menu, score table and options
    // fast, from a random frame of group i mod 4.
    enum class Style { Calm, Lively };

    // From the interface resources' "mui/dragon.spr"; without them the dragons
    // still fly, but have no picture.
    void create(Style style);
    void create(Style style, const CSheetSprite* prototype);

    // Each dragon's own update, then the window's: a sudden new turn now and
    // then, and a restart below the window for a dragon that left it.
    void update(float elapsedMs);
    void update(float elapsedMs, CPoint cursor);
    void draw() const;

    const std::vector<std::unique_ptr<CFlyer>>& flyers() const { return m_flyers; }
    std::vector<std::unique_ptr<CFlyer>>& flyers() { return m_flyers; }

private:
    void steer(CFlyer& flyer);

    std::vector<std::unique_ptr<CFlyer>> m_flyers;
};
