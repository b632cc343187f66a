// Draws the data tree through the game's own code, page by page (800 by 600
// each, read back from the frame buffer) and writes the pages one below the
// other into one PNG, so the art can be judged as the game shows it.
#include <GL/gl.h>
#include <png.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/application.h"
#include "app/core/log.h"
#include "build_settings.h"
#include "files/paths.h"
#include "files/property_file.h"
#include "files/resource_pack.h"
#include "graphics/font.h"
#include "graphics/sequence_sprite.h"
#include "graphics/sheet_sprite.h"
#include "graphics/texture.h"

namespace {

// Every page is read back at exactly this size, which is what lets the pages be joined into one
// picture of constant width.
constexpr int kPageWidth = 800;
constexpr int kPageHeight = 600;

CResourcePack* pack() { return &mainPack(); }

// Collects the finished pages. The font has to be built before the first labelled page, and
// fontTexture keeps alive the texture whose plain pointer the font was built with.
struct Sheet {
    CFont font;
    std::unique_ptr<CTexture> fontTexture;
    std::vector<unsigned char> pixels;  // every page, top row first
    // Has to stay in step with pixels, which grows by 800 * 600 * 4 = 1920000 bytes a page,
    // because main works out the picture height from it.
    int pages = 0;

    void label(const std::string& text, float x, float y, float size = 12) {
        font.drawOutlinedText(text.c_str(), size, x, y, 0, 1, 1, 1, 1);
    }

    // Clears the frame, runs paint once, appends the result to pixels and only then shows it. As
    // paint has run before this returns, callers can hand in lambdas that capture their locals by
    // reference.
    void page(const std::function<void()>& paint) {
        glClearColor(0.16f, 0.17f, 0.2f, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        // Without the depth test, later drawing covers earlier drawing, so the order of calls in a
        // page decides what lies on top.
        glDisable(GL_DEPTH_TEST);
        // The matrix and colour are reset so that nothing set by the page before carries over.
        glLoadIdentity();
        glColor4f(1, 1, 1, 1);
        paint();
        glFinish();
        std::vector<unsigned char> shot(static_cast<size_t>(kPageWidth) * kPageHeight * 4);
        // The read has to come before presentFrame, since the back buffer's contents are undefined
        // after a swap.
        glReadBuffer(GL_BACK);
        // Rows are packed without padding, as the copy below expects. RGBA rows of 3200 bytes
        // would fit the default alignment too, but another width or format might not.
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, kPageWidth, kPageHeight, GL_RGBA, GL_UNSIGNED_BYTE, shot.data());
        for (int y = kPageHeight - 1; y >= 0; --y)  // GL rows come bottom-up
            pixels.insert(pixels.end(), shot.begin() + static_cast<long>(y) * kPageWidth * 4,
                          shot.begin() + static_cast<long>(y + 1) * kPageWidth * 4);
        ++pages;
        CApplication::get()->presentFrame();
    }
};

// A whole texture fitted into a box, keeping its aspect ratio.
void fitted(CTexture& texture, float x, float y, float box) {
    // The smaller ratio wins and 1 is the limit, so small pictures are never enlarged. In a box of
    // 124, a 512 by 128 picture is drawn 124 by 31, and a 32 by 32 one keeps its size.
    const float scale = std::min({box / texture.width(), box / texture.height(), 1.0f});
    glPushMatrix();
    // Moving before scaling keeps (x, y) in screen pixels; the other way round the position would
    // shrink with the picture.
    glTranslatef(x, y, 0);
    glScalef(scale, scale, 1);
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    texture.bind();
    texture.drawAt(0, 0, 0);
    // Both are left switched off, so whatever is drawn next has to enable what it needs.
    glDisable(GL_BLEND);
    glDisable(GL_TEXTURE_2D);
    glPopMatrix();
}

// Shows the pictures in a grid of six columns. They are loaded before the page starts and released
// on return, after the page has been read back.
void texturesPage(Sheet& sheet, const std::vector<std::string>& names, const std::string& title) {
    std::vector<std::unique_ptr<CTexture>> textures;
    for (const std::string& name : names) textures.push_back(loadTexture(pack(), name, false, false));
    sheet.page([&] {
        sheet.label(title, 10, 24, 20);
        for (size_t i = 0; i < textures.size(); ++i) {
            // Index 7 lands at x 142, y 180. Four rows fit, 24 pictures; a fifth would start at y
            // 600, below the page.
            const float x = 10 + (i % 6) * 132.0f, y = 40 + (i / 6) * 140.0f;
            fitted(*textures[i], x, y, 124);
            // Drops the first folder, so mui/bgs/intro.jpg becomes bgs/intro.jpg. A name without a
            // slash stays whole, because npos + 1 wraps to 0.
            std::string name = names[i].substr(names[i].find('/') + 1);
            // Long names keep their last 20 characters, the end being what tells files apart.
            sheet.label(name.size() > 20 ? name.substr(name.size() - 20) : name, x, y + 136, 11);
        }
    });
}

// Every group of a sheet sprite, frame 0 and the middle frame side by side.
void spriteRow(Sheet& sheet, CSheetSprite& sprite, float y, float size, bool additive) {
    sprite.setBlend(true);
    sprite.m_upright = true;
    sheet.label(sprite.name() + " (" + std::to_string(sprite.groups()) + " groups x " +
                    std::to_string(sprite.frames()) + " frames)",
                10, y - 4, 12);
    // A size of 0 leaves the sprite at its own frame size, and the frame height then sets the
    // spacing.
    const float drawn = size > 0 ? size : sprite.frameHeight();
    for (int g = 0; g < sprite.groups(); ++g) {
        for (int k = 0; k < 2; ++k) {
            sprite.setGroup(g);
            // The product is taken first, so k = 1 gives the middle frame: 4 of 9. A sprite with
            // one frame shows frame 0 twice.
            sprite.setFrame(k * sprite.frames() / 2);
            if (size > 0) sprite.setFrameSize(size, size);
            glPushMatrix();
            // The origin is moved to the middle of the slot. At size 20 slots are 24 apart, so
            // group 3's second picture, slot 7, is centred at x 20 + 10 + 7 * 24 = 198.
            glTranslatef(20 + drawn * 0.5f + (g * 2 + k) * (drawn + 4), y + drawn * 0.5f, 0);
            if (additive) {
                sprite.drawAdditive();
            } else {
                sprite.draw();
            }
            glPopMatrix();
        }
    }
}

// One row for each sheet sprite, at hand-set heights. A larger size or a new row means moving the
// rows below it, each of which also needs room for its caption just above.
void spritesPage(Sheet& sheet) {
    auto balls = loadSprite(pack(), "dat/skin01.spr");
    auto cells = loadSprite(pack(), "dat/cellback.spr");
    auto small = loadSprite(pack(), "dat/cellback_small.spr");
    auto block = loadSprite(pack(), "dat/block.spr");
    auto particles = loadSprite(pack(), "dat/particles.spr");
    auto path = loadSprite(pack(), "dat/pathpoint.spr");
    auto insects = loadSprite(pack(), "dat/insects.spr");
    auto dragons = loadSprite(pack(), "mui/dragon.spr");
    auto cursor = loadSprite(pack(), "mui/cursor.spr");
    auto demo1 = loadSequenceSprite(pack(), "dat/hints/gameplay.xml");
    auto demo2 = loadSequenceSprite(pack(), "dat/hints/gameplay2.xml");
    sheet.page([&] {
        spriteRow(sheet, *balls, 22, 20, false);
        spriteRow(sheet, *cells, 70, 40, false);
        spriteRow(sheet, *small, 132, 40, false);
        spriteRow(sheet, *particles, 194, 22, true);
        spriteRow(sheet, *dragons, 238, 64, false);
        spriteRow(sheet, *block, 324, 32, false);
        spriteRow(sheet, *path, 378, 32, false);
        spriteRow(sheet, *insects, 432, 32, false);
        // The cursor is shown at its own size.
        spriteRow(sheet, *cursor, 486, 0, false);
        int i = 0;
        for (CSequenceSprite* demo : {demo1.get(), demo2.get()}) {
            demo->setBlend(true);
            demo->m_upright = true;
            // The middle frame stands for the whole sequence; the two are placed 130 pixels apart.
            demo->setFrame(demo->frames() / 2);
            glPushMatrix();
            glTranslatef(560 + i * 130.0f, 460, 0);
            demo->draw();
            glPopMatrix();
            ++i;
        }
        sheet.label("demonstrations", 500, 390, 12);
    });
}

// Lays out an invented board so that background, cells, balls, blocks and numbers can be seen
// together. The positions are worked out here and no level is loaded.
void boardPage(Sheet& sheet) {
    auto balls = loadSprite(pack(), "dat/skin01.spr");
    auto cells = loadSprite(pack(), "dat/cellback.spr");
    auto block = loadSprite(pack(), "dat/block.spr");
    auto background = loadTexture(pack(), "dat/game_bg.jpg", false, false);
    for (CSheetSprite* s : {balls.get(), cells.get(), block.get()}) {
        s->setBlend(true);
        s->m_upright = true;
    }
    sheet.page([&] {
        // The background is drawn straight through OpenGL, so texturing has to be switched on by
        // hand.
        glEnable(GL_TEXTURE_2D);
        background->bind();
        glBegin(GL_TRIANGLE_STRIP);  // the 1024 picture centred on the screen, as the board draws it
        // The corners reach 112 pixels past the sides and 212 past the top and bottom, (1024 -
        // 800) / 2 and (1024 - 600) / 2. Texture row 1 belongs to the upper edge.
        glTexCoord2f(0, 1); glVertex2f(-112, -212);
        glTexCoord2f(0, 0); glVertex2f(-112, 812);
        glTexCoord2f(1, 1); glVertex2f(912, -212);
        glTexCoord2f(1, 0); glVertex2f(912, 812);
        glEnd();
        const float rowHeight = 35.741f;
        int k = 0;
        for (int r = 0; r < 9; ++r) {
            // d counts rows from the middle, -4 to 4, giving 9 cells at the ends and 13 in the
            // middle.
            const int d = r - 4, len = 13 - (d < 0 ? -d : d);
            for (int c = 0; c < len; ++c) {
                // Each step from the middle indents by half a cell. The middle row runs from x 160
                // to 640 and the outer ones from 240 to 560, all centred on 400.
                const float x = (d < 0 ? -d : d) * 20.0f + c * 40 + 160, y = d * rowHeight + 300;
                // Group 2 is replaced by 3, so only groups 0, 1, 3 and 4 appear. Row 0, column 4
                // gives 12 % 5 = 2 and so shows group 3.
                cells->setGroup((r * 7 + c * 3) % 5 == 2 ? 3 : (r * 7 + c * 3) % 5);
                glPushMatrix();
                glTranslatef(x, y, 0);
                cells->draw();
                if ((r + c) % 3 != 0) {
                    // The counter moves on only for cells with a ball, so balls run through groups
                    // 0 to 15 in turn.
                    balls->setGroup(k++ % 16);
                    balls->setFrameSize(32, 32);
                    balls->draw();
                    // A block appears only on a group 4 cell that also has a ball, and is drawn
                    // last so that it lies over the ball.
                    if (cells->group() == 4) block->draw();
                }
                glPopMatrix();
            }
        }
        // Half the text width is taken off, so each number stays centred on its x, 85, 65 or 55,
        // whatever its length.
        sheet.font.drawText("1234567", 24, 85 - sheet.font.textWidth("1234567", 24) / 2, 40, 0, 1, 1, 1, 1);
        sheet.font.drawText("3", 24, 65 - sheet.font.textWidth("3", 24) / 2, 90, 0, 1, 1, 1, 1);
        sheet.font.drawText("42", 24, 55 - sheet.font.textWidth("42", 24) / 2, 140, 0, 1, 1, 1, 1);
    });
}

void fontPage(Sheet& sheet) {
    sheet.page([&] {
        float y = 30;
        // Each line moves down by its own size plus 6. The eleven sizes end at y 368, well clear
        // of the fixed lines at 560 and 590.
        for (float size : {10.0f, 12.0f, 14.0f, 18.0f, 20.0f, 24.0f, 28.0f, 30.0f, 36.0f, 38.0f, 42.0f}) {
            const std::string text = std::to_string(static_cast<int>(size)) + ": Level completed! Score 12345 ~{[(?)]}";
            sheet.font.drawText(text.c_str(), size, 10, y + size, 0, 1, 1, 1, 1);
            y += size + 6;
        }
        sheet.font.drawOutlinedText("Outlined: LEVEL : 17  SCORE : 1234567", 25, 10, 560, 0, 1, 1, 0, 1);
        // Every printable ASCII character except the space, 94 in all, so a missing or shifted
        // glyph shows.
        sheet.font.drawText("!\"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`abcdefghijklmnopqrstuvwxyz{|}~",
                            14, 10, 590, 0, 1, 0.85f, 0.4f, 1);
    });
}

// Expects width * height * 4 bytes with the top row first, as Sheet::page stores them.
bool writePng(const std::string& path, const std::vector<unsigned char>& rgba, int width, int height) {
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports an error by jumping back here, so a failure in any later png call ends in
    // this clean-up and a false result.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(file);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y) png_write_row(png, &rgba[static_cast<size_t>(y) * width * 4]);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
    return true;
}

}  // namespace

// Returns 2 for wrong arguments, 1 when there is no window or the PNG cannot be written, and 0
// otherwise.
int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <runtime folder> <out.png>\n", argv[0]);
        return 2;
    }
    // Comes first because the log and the pack below are named relative to this folder.
    Paths::setRootDirectory(argv[1]);
    const CLogSession log("contact_sheet.log");  // beside the data tree: names are resolved against it
    // Owned in the order they need each other and closed in reverse.
    CMainPack mainPackOwner;
    // The key is given before the pack is opened, so it is already in place when the pack is read.
    mainPackOwner->setKey(BuildSettings::kPackKey);
    mainPackOwner->open("data/data.pk");  // loose files serve whatever the pack lacks
    CProgramApplication application("main");
    CApplication* app = &application.object();
    // The order matters: graphics can start only once the window exists, and a failed createWindow
    // skips initGraphics.
    if (!app->createWindow("Velmora contact sheet", 0, 0, kPageWidth, kPageHeight) || !app->initGraphics()) {
        std::fprintf(stderr, "no window or OpenGL context\n");
        return 1;
    }
    app->setup2DState();
    int status = 0;
    {
        // Lives in an inner block so that its textures are released while the application and its
        // OpenGL context still exist.
        Sheet sheet;
        sheet.fontTexture = loadTexture(pack(), "mui/font.tga", false, false);
        // The same file is fetched twice: as a texture to draw with, and as raw bytes from which
        // the font is built. A failed build is only reported, and the pages are still made.
        CFileBlock fontBytes = mainPack().getFile("mui/font.tga");
        if (!sheet.font.build(fontBytes.bytes(), fontBytes.size(), sheet.fontTexture.get())) {
            std::fprintf(stderr, "mui/font.tga does not give 94 glyphs\n");
        }
        CPropertyFile resources;
        CFileBlock list = mainPack().getFile("mui/resourses.txt");
        resources.parse(list.bytes(), list.size(), true);
        std::vector<std::string> interfaceNames;
        // Only the values, the picture names, are used. With the lock picture added they share one
        // page, so the list should stay within the 24 places of the grid.
        for (const auto& [key, value] : resources.values()) interfaceNames.push_back(value);
        interfaceNames.push_back("mui/locked.tga");
        texturesPage(sheet, interfaceNames, "Interface pictures (mui/resourses.txt)");
        texturesPage(sheet,
                     {"dat/game_bg.jpg", "dat/game_bg_small.jpg", "dat/stat.jpg", "dat/maun_menu_btn.tga",
                      "dat/dymamite.png", "dat/dymamite_gray.png", "dat/hints/hint00.tga", "mui/bgs/intro.jpg",
                      "mui/font.tga", "mui/help/balls.png", "mui/help/cells.png", "mui/help/specials.png"},
                     "Game pictures");
        spritesPage(sheet);
        boardPage(sheet);
        fontPage(sheet);
        // Five pages give a picture of 800 by 3000.
        if (!writePng(argv[2], sheet.pixels, kPageWidth, kPageHeight * sheet.pages)) status = 1;
    }
    return status;
}
