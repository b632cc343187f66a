// velmora-boardshots: the boards of some shipped levels as the game's own game
// screen shows them at the start of play, in one PNG for the level documentation.
//   velmora-boardshots <out.png> <level> [level...]
// Runs from the built data tree (the folder the executable lives in) and needs
// an X display. Each board is played in the program's own window until its
// fade-in is over and its starting balls stand still, read back, halved by 2x2
// averaging and laid into a grid of up to four columns in the order given; the
// game's own level display on each board names it.
#include <png.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/application.h"
#include "app/config.h"
#include "app/core/log.h"
#include "build_settings.h"
#include "files/paths.h"
#include "files/resource_pack.h"
#include "game/board_view.h"
#include "game/effects.h"
#include "game/game_field_host.h"
#include "game/game_objects.h"
#include "game/game_resources.h"
#include "game/game_screen.h"
#include "game/rules/level_file.h"
#include "graphics/frame_readback.h"
#include "screens/score_table.h"
#include "sound/sound_manager.h"

namespace {

constexpr int kScreenWidth = 800;
constexpr int kScreenHeight = 600;
constexpr int kMaxColumns = 4;
constexpr int kGap = 4;
constexpr float kFrameMs = 16.0f;
// Long enough for any fade-in; a board still moving after this is an error.
constexpr int kMaxFrames = 2000;
// The same seed for every run, so the picture only changes when the levels or
// the drawing do.
constexpr unsigned kSeed = 20261215u;

struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;  // top row first
};

bool writePng(const std::string& path, const Image& image) {
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(file);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, static_cast<png_uint_32>(image.width), static_cast<png_uint_32>(image.height), 8,
                 PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int row = 0; row < image.height; ++row) {
        png_write_row(png, image.rgb.data() + static_cast<size_t>(row) * static_cast<size_t>(image.width) * 3);
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // A full disk shows up only when the buffered rows are flushed.
    return std::fclose(file) == 0;
}

bool parseLevel(const char* text, int& level) {
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || value < 1 || value > 9999) return false;
    level = static_cast<int>(value);
    return true;
}

class Shooter {
public:
    bool open(const std::string& root) {
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        setenv("VELMORA_HEADLESS", "1", 0);
        Paths::setRootDirectory(root);
        m_objects = std::make_unique<CGameObjects>();
        m_objects->openPack("data/data.pk");
        if (!m_objects->openWindow("Velmora boards", 0, 0, kScreenWidth, kScreenHeight)) {
            std::fprintf(stderr, "boardshots: cannot open the window (is DISPLAY set?)\n");
            return false;
        }
        m_app = &m_objects->app();
        m_app->setActive(true);
        // No opening hint over the boards.
        config().m_first_start = false;
        config().m_hints = false;
        m_objects->openSounds();
        const CGameResources* art = &m_objects->loadGameResources();
        if (!art->background() || art->background()->width() <= 0) {
            std::fprintf(stderr, "boardshots: no game art under %s (build velmora_data_pack)\n", root.c_str());
            return false;
        }
        return true;
    }

    ~Shooter() {
        if (m_app == nullptr) return;
        if (m_screen) m_app->removeScreen(m_screen.get());
        m_screen.reset();
        m_objects.reset();
        Paths::setRootDirectory("");
    }

    // The level's board at rest after its fade-in, as drawn in the window.
    bool shoot(int level, Image& out) {
        const LevelLoadResult loaded = LevelFile::loadLevel(level);
        if (!loaded.ok) {
            std::fprintf(stderr, "boardshots: level %d: %s\n", level, loaded.error.c_str());
            return false;
        }
        // A new game on this level, played by the game screen.
        if (m_screen) m_app->removeScreen(m_screen.get());
        m_screen = std::make_unique<CGameScreen>(level, m_scoreTable, m_objects->resources(), m_objects->particles(),
                                                 [description = loaded.level](int number) {
            FieldOptions options;
            options.host = &gameFieldHost();
            options.seed = kSeed;
            return std::make_unique<CField>(description, number, options);
        });
        m_app->pushScreen(m_screen.get());
        int frames = 0;
        while (!boardAtRest(*m_screen->game().board())) {
            if (++frames > kMaxFrames) {
                std::fprintf(stderr, "boardshots: level %d did not come to rest\n", level);
                return false;
            }
            m_app->processEvents();
            m_app->step(kFrameMs);
            m_app->presentFrame();
        }
        m_app->processEvents();
        m_app->step(kFrameMs);
        m_app->window()->beginFrame();
        m_app->draw();
        const PixelRect r = m_app->window()->surfaceRect();
        const std::vector<std::uint8_t> bottomUp = readBackFrame(r.x, r.y, r.width, r.height);
        m_app->window()->swapBuffers();
        out.width = r.width;
        out.height = r.height;
        out.rgb.resize(bottomUp.size());
        const size_t rowBytes = static_cast<size_t>(r.width) * 3;
        for (int row = 0; row < r.height; ++row) {
            std::copy_n(bottomUp.data() + static_cast<size_t>(r.height - 1 - row) * rowBytes, rowBytes,
                        out.rgb.data() + static_cast<size_t>(row) * rowBytes);
        }
        return true;
    }

private:
    std::unique_ptr<CGameObjects> m_objects;
    CApplication* m_app = nullptr;
    CScoreTable m_scoreTable{1};
    std::unique_ptr<CGameScreen> m_screen;
};

// Each 2x2 block of the frame averaged into one pixel of the sheet at (left, top).
void pasteHalved(const Image& frame, Image& sheet, int left, int top) {
    for (int y = 0; y < frame.height / 2 && top + y < sheet.height; ++y) {
        for (int x = 0; x < frame.width / 2 && left + x < sheet.width; ++x) {
            for (int c = 0; c < 3; ++c) {
                int sum = 0;
                for (int dy = 0; dy < 2; ++dy) {
                    for (int dx = 0; dx < 2; ++dx) {
                        const size_t at =
                            (static_cast<size_t>(2 * y + dy) * static_cast<size_t>(frame.width) + 2 * x + dx) * 3 + c;
                        sum += frame.rgb[at];
                    }
                }
                const size_t to = (static_cast<size_t>(top + y) * static_cast<size_t>(sheet.width) + left + x) * 3 + c;
                sheet.rgb[to] = static_cast<std::uint8_t>((sum + 2) / 4);
            }
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s <out.png> <level> [level...]\n", argv[0]);
        return 2;
    }
    std::vector<int> levels;
    for (int i = 2; i < argc; ++i) {
        int level = 0;
        if (!parseLevel(argv[i], level)) {
            std::fprintf(stderr, "boardshots: not a level number: %s\n", argv[i]);
            return 2;
        }
        levels.push_back(level);
    }
    // The output path is taken before the data tree becomes the root folder.
    const std::string outPath = std::filesystem::absolute(argv[1]).string();
    std::error_code error;
    const std::filesystem::path exe = std::filesystem::canonical("/proc/self/exe", error);
    const std::string root = error ? std::string(".") : exe.parent_path().string();
    openLog((std::filesystem::temp_directory_path() / "velmora-boardshots.log").c_str());

    const int columns = std::min(kMaxColumns, static_cast<int>(levels.size()));
    const int rows = (static_cast<int>(levels.size()) + columns - 1) / columns;
    const int cellWidth = kScreenWidth / 2;
    const int cellHeight = kScreenHeight / 2;
    Image sheet;
    sheet.width = columns * cellWidth + (columns - 1) * kGap;
    sheet.height = rows * cellHeight + (rows - 1) * kGap;
    sheet.rgb.assign(static_cast<size_t>(sheet.width) * static_cast<size_t>(sheet.height) * 3, 255);
    {
        Shooter shooter;
        if (!shooter.open(root)) return 1;
        for (size_t i = 0; i < levels.size(); ++i) {
            Image frame;
            if (!shooter.shoot(levels[i], frame)) return 1;
            const int column = static_cast<int>(i) % columns;
            const int row = static_cast<int>(i) / columns;
            pasteHalved(frame, sheet, column * (cellWidth + kGap), row * (cellHeight + kGap));
        }
    }
    if (!writePng(outPath, sheet)) {
        std::fprintf(stderr, "boardshots: cannot write %s\n", outPath.c_str());
        return 1;
    }
    std::printf("%s: %d boards, %dx%d\n", outPath.c_str(), static_cast<int>(levels.size()), sheet.width,
                sheet.height);
    return 0;
}
