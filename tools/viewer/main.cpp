// velmora-viewer [--frames N] [sprite description...]
//
// Run from the folder that holds the data tree ("data/data.pk" or the loose
// "dat/", "mui/" folders). Shows every cell of each sprite (".spr" sheets or
// XML sequences; "mui/cursor.spr" and "mui/dragon.spr" when none is named),
// the same sprite animated beside them, and text in "mui/font.tga": plain,
// outlined, fixed advance, mirrored, with tabs and line feeds.
// Keys: F toggles full screen, Escape quits. --frames N quits after N frames.
#include <GL/gl.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "app/application.h"
#include "app/input_codes.h"
#include "app/core/log.h"
#include "files/paths.h"
#include "files/resource_pack.h"
#include "graphics/font.h"
#include "graphics/sequence_sprite.h"
#include "graphics/sheet_sprite.h"
#include "graphics/texture.h"

namespace {

constexpr float kMaxCellPx = 56.0f;
// The grid starts at x = 20 and so ends by 700, just left of the animated copy, which spans 704 to
// 760.
constexpr float kGridWidthPx = 680.0f;
constexpr float kSpriteAreaBottomPx = 370.0f;
constexpr float kTextSize = 20.0f;
constexpr int kKeyF = 'F';

// The size check comes first because the unsigned subtraction would wrap for a text shorter than
// the suffix.
bool endsWith(const std::string& text, const std::string& suffix) {
    return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// The match is case-sensitive, and any name without the .xml ending goes to the sheet loader.
std::unique_ptr<CSprite> loadAnySprite(CResourcePack& pack, const std::string& name) {
    if (endsWith(name, ".xml")) return loadSequenceSprite(&pack, name);
    return loadSprite(&pack, name);
}

// Loads all sprites and the font in its constructor, then redraws the whole page each frame from
// the top down, each sprite block handing the next its starting height. It must be built after the
// graphics are initialised, since loading creates textures.
class ViewerScreen : public CScreen {
public:
    ViewerScreen(CResourcePack& pack, const std::vector<std::string>& spriteNames, int frameLimit)
        : m_frameLimit(frameLimit) {
        for (const std::string& name : spriteNames) {
            Shown shown;
            shown.name = name;
            // Loaded twice on purpose: drawing steps the prototype through all its groups and
            // frames, which would disturb the playback position if the animated sprite were the
            // same object.
            shown.prototype = loadAnySprite(pack, name);
            shown.animated = loadAnySprite(pack, name);
            for (CSprite* sprite : {shown.prototype.get(), shown.animated.get()}) {
                sprite->m_upright = true;
                sprite->setBlend(true);
            }
            shown.animated->setFps(10.0f);
            m_sprites.push_back(std::move(shown));
        }
        m_fontTexture = loadTexture(&pack, "mui/font.tga", false, false);
        // The same file is read again as raw bytes because the font is built from the file data as
        // well as from the texture. The block stays in scope until build() returns.
        const CFileBlock fontFile = pack.getFile("mui/font.tga");
        if (!m_font.build(fontFile.bytes(), fontFile.size(), m_fontTexture.get()))
            std::fprintf(stderr, "velmora-viewer: mui/font.tga did not give 94 glyphs\n");
    }

    void activate() override {
        CScreen::activate();
        CApplication::get()->setup2DState();
        glDisable(GL_DEPTH_TEST);
    }

    void update(float elapsedMs) override {
        for (Shown& shown : m_sprites) shown.animated->update(elapsedMs);
        // Counts updates rather than draws. A limit of 0 or less means no limit, and the counter
        // then stays at 0.
        if (m_frameLimit > 0 && ++m_frames >= m_frameLimit) CApplication::get()->postCloseRequest();
    }

    void onKeyDown(int key) override {
        CApplication* app = CApplication::get();
        if (key == VirtualKey::kEscape) app->postCloseRequest();
        if (key == kKeyF) {
            if (app->isFullScreen()) app->setWindowed();
            else app->setFullScreen(800, 600);
            // Sets the 2D state and the disabled depth test again after the mode switch.
            activate();
        }
    }

    void draw() override {
        glClearColor(0.18f, 0.2f, 0.26f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glColor4f(1, 1, 1, 1);
        float top = 20.0f;
        // With two sprites each gets (370 - 20) / 2 = 175 pixels of height. The floor of 1 avoids
        // dividing by zero when there are none.
        const float share = (kSpriteAreaBottomPx - top) / static_cast<float>(std::max<size_t>(m_sprites.size(), 1));
        for (Shown& shown : m_sprites) top = drawSprite(shown, top, share) + 12.0f;
        // Text normally starts at 380 and moves further down only when the sprite blocks run past
        // that.
        drawTextSamples(std::max(top, kSpriteAreaBottomPx + 10.0f));
    }

private:
    struct Shown {
        std::string name;
        std::unique_ptr<CSprite> prototype;
        std::unique_ptr<CSprite> animated;
    };

    // Every cell of the sprite in a grid that fits its share of the screen,
    // then the animated copy at the end of the first row. Returns the bottom.
    float drawSprite(Shown& shown, float top, float heightPx) {
        m_font.drawText(shown.name.c_str(), 14.0f, 20.0f, top + 14.0f, 0, 1, 1, 0.6f, 1);
        top += 20.0f;
        CSprite& sprite = *shown.prototype;
        const int groups = sprite.groups();
        // The tightest of three limits wins. The 32 is the 20 pixel label plus the 12 pixel gap
        // that draw() adds, so a block fills its share exactly at most when the height limit
        // decides. With a share of 175, one group of 20 frames gives min(56, 34, 143) = 34.
        const float cellPx = std::min({kMaxCellPx, kGridWidthPx / std::max(sprite.frames(), 1),
                                       (heightPx - 32.0f) / std::max(groups, 1)});
        for (int group = 0; group < groups; ++group) {
            sprite.setGroup(group);
            for (int frame = 0; frame < sprite.frames(); ++frame) {
                sprite.setFrame(frame);
                // The half steps address cell centres: with 56 pixel cells, frame 0 is placed at x
                // = 48 and frame 1 at 104.
                drawScaled(sprite, 20.0f + (frame + 0.5f) * cellPx, top + (group + 0.5f) * cellPx, cellPx);
            }
        }
        drawScaled(*shown.animated, 760.0f - kMaxCellPx / 2, top + kMaxCellPx / 2, kMaxCellPx);
        // The animated copy needs kMaxCellPx of height even when the grid is lower, so the next
        // block starts below both.
        return top + std::max(groups * cellPx, kMaxCellPx);
    }

    // Shrinks large sprites but never enlarges small ones: a 112 pixel frame in a 56 pixel cell is
    // drawn at half size, a 30 pixel one at full size. The matrix is restored so that one sprite's
    // offset and scale do not carry over to the next.
    static void drawScaled(CSprite& sprite, float x, float y, float cellPx) {
        const float largest = std::max(sprite.frameWidth(), sprite.frameHeight());
        const float scale = largest > cellPx ? cellPx / largest : 1.0f;
        glPushMatrix();
        glTranslatef(x, y, 0);
        glScalef(scale, scale, 1);
        glColor4f(1, 1, 1, 1);
        sprite.draw();
        glPopMatrix();
    }

    void drawTextSamples(float y) {
        std::string glyphs;
        // Codes 33 to 126 are the 94 printable ASCII characters after the space, shown as two rows
        // of 47.
        for (int c = 33; c < 127; ++c) glyphs += static_cast<char>(c);
        m_font.drawText(glyphs.substr(0, 47).c_str(), kTextSize, 20, y, 0, 1, 1, 1, 1);
        m_font.drawText(glyphs.substr(47).c_str(), kTextSize, 20, y + 26, 0, 1, 1, 1, 1);
        m_font.drawOutlinedText("Outlined: Level 7  Score 25000", kTextSize, 20, y + 56, 0, 1, 0.85f, 0.2f, 1);
        m_font.drawText("Fixed 0123456789 advance", kTextSize, 20, y + 86, 0, 0.6f, 1, 0.6f, 1, false, true);
        m_font.drawText("Mirrored text", kTextSize, 420, y + 86, 0, 1, 0.6f, 0.6f, 1, true, false);
        m_font.drawText("Tab\tstops and\nline feeds", kTextSize, 20, y + 116, 0, 0.7f, 0.8f, 1, 1);
        // Measures the same string at the same size as the outlined line, so the number can be
        // compared with what is on screen; keep the two literals equal.
        const std::string width = "textWidth above: " + std::to_string(static_cast<int>(
                                      m_font.textWidth("Outlined: Level 7  Score 25000", kTextSize)));
        m_font.drawText(width.c_str(), 14.0f, 420, y + 116, 0, 1, 1, 1, 0.7f);
    }

    std::vector<Shown> m_sprites;
    // Declared before m_font, which was built with a raw pointer to it, so that the font is
    // destroyed first.
    std::unique_ptr<CTexture> m_fontTexture;
    CFont m_font;
    int m_frameLimit;
    int m_frames = 0;
};

}  // namespace

int main(int argc, char** argv) {
    int frameLimit = 0;
    std::vector<std::string> spriteNames;
    for (int i = 1; i < argc; ++i) {
        // Text that is not a number becomes 0, which means no limit.
        if (std::strcmp(argv[i], "--frames") == 0 && i + 1 < argc) frameLimit = std::atoi(argv[++i]);
        else spriteNames.emplace_back(argv[i]);
    }
    if (spriteNames.empty()) spriteNames = {"mui/cursor.spr", "mui/dragon.spr"};

    // Owned in the order they need each other and closed in reverse.
    const CLogSession log("viewer.log");
    CMainPack pack;
    pack->open(Paths::resolvePath("data/data.pk"));
    CProgramApplication application("main");
    CApplication* app = &application.object();
    // Graphics are initialised only if the window was created; failure of either ends the program.
    if (!app->createWindow("Velmora viewer", 100, 80, 800, 600) || !app->initGraphics()) {
        std::fprintf(stderr, "velmora-viewer: no window (see viewer.log)\n");
        return 1;
    }
    app->setActive(true);
    int result = 0;
    {
        // The application receives only a pointer to the screen, so the screen must live until
        // run() has returned. The block ends its life before the application, the pack and the log
        // are closed.
        ViewerScreen screen(*pack, spriteNames, frameLimit);
        app->pushScreen(&screen);
        result = app->run();
        app->releaseGraphics();
    }
    return result;
}
