#include "app/startup/program.h"

#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>

#include "app/application.h"
#include "app/startup/command_line.h"
#include "game/rules/game_record.h"
#include "app/config.h"
#include "app/startup/data_locations.h"
#include "app/core/log.h"
#include "app/platform/platform_system.h"
#include "app/splash_screen.h"
#include "build_settings.h"
#include "files/paths.h"
#include "files/resource_pack.h"
#include "game/effects.h"
#include "game/game_resources.h"
#include "game/game_screen.h"
#include "graphics/gl_extensions.h"
#include "screens/main_menu_screen.h"
#include "sound/audio_output.h"
#include "sound/sound_manager.h"
#include "sound/sound_message.h"
#include "ui/cursor.h"

namespace {

constexpr const char* kApplicationName = "main";

void showSoundMessage(const char* text, const char* caption) { Platform::showMessageBox(caption, text); }

// While it lives, a sound file that fails is told in the platform's box (or,
// in unattended runs, in the log).
struct SoundMessageBoxes {
    SoundMessageBoxes() { SoundMessage::setShowFunction(&showSoundMessage); }
    ~SoundMessageBoxes() { SoundMessage::setShowFunction(nullptr); }
    SoundMessageBoxes(const SoundMessageBoxes&) = delete;
    SoundMessageBoxes& operator=(const SoundMessageBoxes&) = delete;
};

// What the settings file keeps of the window. Our window is placed by its
// client area, so that is the corner kept; in full screen the corner the
// window had before (or was given at start) is kept instead.
CConfig::WindowState windowState(const CApplication& app) {
    CConfig::WindowState state;
    state.minimizedByProgram = app.isMinimized();
    state.iconic = app.window() && app.window()->isMinimized();
    state.fullScreen = app.isFullScreen();
    if (app.window() && !app.isFullScreen()) {
        const CPoint corner = app.window()->position();
        state.outerLeft = corner.x;
        state.outerTop = corner.y;
    } else {
        state.outerLeft = config().m_window_left;
        state.outerTop = config().m_window_top;
    }
    return state;
}

// The shutdown steps outside the objects themselves, taken when a started
// program comes down, after the menu has saved the score table: the settings
// are saved with the window as the player left it, the window is hidden, the
// system cursor comes back and the music stops before the sound device goes.
class ClosingSteps {
public:
    explicit ClosingSteps(CApplication& app) : m_app(app) {}
    ClosingSteps(const ClosingSteps&) = delete;
    ClosingSteps& operator=(const ClosingSteps&) = delete;

    ~ClosingSteps() {
        // The window's size as the player left it (resized, maximized) is the
        // size of the next start.
        const CPoint windowed = m_app.windowedSize();
        if (windowed.x > 0 && windowed.y > 0) {
            config().m_window_width = windowed.x;
            config().m_window_height = windowed.y;
        }
        config().save(windowState(m_app), soundManager());

        if (m_app.window()) m_app.window()->hide();
        Platform::showSystemCursor(true);
        m_app.setMusicPacer(nullptr);
        m_app.setMusicPoll(nullptr);
        config().m_music_player->stop();
    }

private:
    CApplication& m_app;
};

}  // namespace

// What the program owns, each member after the ones it needs, so that the
// language takes them apart in reverse: the cursor and the menu (which saves
// the score table as it goes) first, then the closing steps (the settings,
// the music), the effects and the pictures while the rendering context still
// exists, the sounds before the window, and the log's closing line last. The
// first four are made together as start-up begins, the others as start-up
// reaches them.
struct CProgram::Objects {
    explicit Objects(const std::string& logPath) : log(logPath.c_str()), application(kApplicationName) {}

    CLogSession log;
    CMainPack pack;
    CProgramApplication application;
    CProgramSounds sounds{audioOutput()};
    std::optional<SoundMessageBoxes> soundMessages;  // once the window exists
    std::optional<CProgramGameResources> gameResources;
    std::optional<CProgramEffects> effects;
    std::optional<ClosingSteps> closing;  // once the program has started
    std::unique_ptr<CMainMenuScreen> mainMenu;
    std::optional<CProgramCursor> cursor;  // a copy of the menu's cursor sprite
};

CProgram::CProgram() = default;

CProgram::~CProgram() {
    if (m_started) shutDown();
}

CMainMenuScreen* CProgram::mainMenu() const { return m_objects ? m_objects->mainMenu.get() : nullptr; }

CPoint CProgram::keepOnScreen(CPoint corner, CPoint clientSize, CPoint desktopSize) {
    if (desktopSize.x <= corner.x + clientSize.x / 2) corner.x /= 2;
    if (desktopSize.y <= corner.y + clientSize.y / 2) corner.y /= 2;
    return corner;
}

CPoint CProgram::firstWindowSize(CPoint desktop, CPoint logical) {
    if (desktop.x <= 0 || desktop.y <= 0 || logical.x <= 0 || logical.y <= 0) return logical;
    const CPoint size = CApplication::surfaceSizeFor(desktop.x * 3 / 4, desktop.y * 3 / 4, logical.x, logical.y);
    if (size.y < logical.y && desktop.x >= logical.x && desktop.y >= logical.y) return logical;
    return size;
}

bool CProgram::hasExtension(const char* extensionString, const char* name) {
    return GlExtensions::listHas(extensionString, name);
}

bool CProgram::start() {
    m_objects.reset();
    m_objects = std::make_unique<Objects>(Paths::writtenPath(Paths::Written::Log, kLogFile));
    if (!Paths::rootDirectory().empty()) logMessage("Data: %s", Paths::rootDirectory().c_str());
    CApplication& app = m_objects->application.object();
    app.m_frameRate = kFrameRate;
    app.m_logicalWidth = kLogicalWidth;
    app.m_logicalHeight = kLogicalHeight;
    CResourcePack& pack = m_objects->pack.object();
    pack.setKey(BuildSettings::kPackKey);
    pack.open(kPackFile);
    config().load(soundManager(), kLogicalWidth, kLogicalHeight);
    if (m_startFullScreen) config().m_is_full_screen_loaded = *m_startFullScreen;

    if (!openWindow()) return false;

    if (!hasExtension(GlExtensions::extensionString(), kRequiredExtension)) {
        std::fprintf(stderr, "Unable to initialize the following extensions:\n");
        std::fflush(stderr);
        std::fprintf(stderr, "%s\n", kRequiredExtension);
        std::fflush(stderr);
        m_exitCode = 0;
        return false;
    }
    // The swap interval of 1 is asked for when the context is made.

    m_started = true;
    m_objects->closing.emplace(m_objects->application.object());
    showSplashWhileLoading();
    m_objects->cursor.emplace();
    Platform::showSystemCursor(false);
    wireMusicAndMessages();
    return true;
}

bool CProgram::openWindow() {
    CApplication* app = CApplication::get();
    CConfig& settings = config();
    const CPoint desktop = CPlatformWindow::primaryDesktopSize();
    if (settings.m_first_start) {
        // No settings yet: a window that suits this desktop, in its middle, so
        // a large or dense screen does not get a small patch.
        const CPoint size = firstWindowSize(desktop, {kLogicalWidth, kLogicalHeight});
        settings.m_window_width = size.x;
        settings.m_window_height = size.y;
        settings.m_window_left = std::max(0, (desktop.x - size.x) / 2);
        settings.m_window_top = std::max(0, (desktop.y - size.y) / 2);
    }
    const CPoint corner = keepOnScreen({settings.m_window_left, settings.m_window_top},
                                       {settings.m_window_width, settings.m_window_height}, desktop);
    settings.m_window_left = corner.x;
    settings.m_window_top = corner.y;
    if (!app->createWindow(kWindowTitle, corner.x, corner.y, settings.m_window_width, settings.m_window_height,
                           settings.m_is_full_screen_loaded)) {
        m_exitCode = 1;
        return false;
    }
    m_objects->soundMessages.emplace();
    if (!app->initGraphics()) {
        logMessage("No rendering context could be made; the program ends.");
        m_exitCode = 1;
        return false;
    }
    return true;
}

// The splash picture stands while the sound device opens and the shared
// resources load; then the main menu takes its place as the bottom screen.
void CProgram::showSplashWhileLoading() {
    CApplication* app = CApplication::get();
    auto splash = std::make_unique<CSplashScreen>();
    app->pushScreen(splash.get());
    app->presentFrame();
    if (m_splashShown) m_splashShown();

    CSoundManager& sounds = m_objects->sounds.object();
    sounds.initSound();
    config().apply(&sounds);
    CGameResources& resources = m_objects->gameResources.emplace(&m_objects->pack.object()).object();
    resources.load(&sounds);
    CEffects& effects = m_objects->effects.emplace(resources.particles(), &resources).object();

    const auto makeGameScreen = [&resources, &effects](int level, CScoreTable& table) -> std::unique_ptr<CKeptGame> {
        return std::make_unique<CGameScreen>(level, table, resources, effects);
    };
    // The game's font is built from the interface's font picture: the menu
    // shares it instead of loading that picture again.
    m_objects->mainMenu = std::make_unique<CMainMenuScreen>(makeGameScreen, &resources);
    app->removeScreen(splash.get());
    app->pushScreen(m_objects->mainMenu.get());
    m_objects->mainMenu->loadSavedGame();
}

void CProgram::wireMusicAndMessages() {
    CApplication* app = CApplication::get();
    app->setMusicPacer([](bool windowInFront) {
        CMusicPlayer& music = *config().m_music_player;
        music.followFocus(windowInFront);
        music.poll();
    });
    app->setMusicPoll([] { config().m_music_player->poll(); });
}

int CProgram::run() {
    CApplication* app = CApplication::get();
    m_exitCode = app ? app->run() : 0;
    return m_exitCode;
}

void CProgram::shutDown() {
    if (!m_started) return;
    m_started = false;
    // The saved game first; the score table, the settings and the rest follow
    // as the objects come down.
    m_objects->mainMenu->saveGame();
    m_objects.reset();
}

namespace {

// Chooses the data folder and where written files go, and tells Paths. False
// (after telling the player and the log) when the game cannot run.
bool placeFiles(const CommandLine& line) {
    // Without HOME, the home folder of the account, as the XDG rules expect.
    const DataLocations::GetEnv getenv = [](const char* name) -> const char* {
        const char* value = std::getenv(name);
        if (value == nullptr && std::strcmp(name, "HOME") == 0) {
            const passwd* account = getpwuid(getuid());
            if (account != nullptr) value = account->pw_dir;
        }
        return value;
    };
    const DataLocations::DataChoice data =
        DataLocations::findData({DataLocations::runningProgramFolder(), line.dataFolder, getenv});

    std::string trouble;
    if (!DataLocations::writesBesideData(data)) {
        const DataLocations::WrittenFolders folders = DataLocations::xdgFolders(getenv);
        const std::pair<Paths::Written, std::string> kinds[] = {{Paths::Written::Settings, folders.settings},
                                                                {Paths::Written::Progress, folders.progress},
                                                                {Paths::Written::Log, folders.log}};
        for (const auto& [kind, folder] : kinds) {
            if (folder.empty()) {
                // Never fall back to the data folder: an installed one is not ours to write.
                std::fprintf(stderr, "velmora: no home folder to keep settings, games and the log in\n");
                return false;
            }
            std::string why;
            if (!DataLocations::makeFolders(folder, &why) && trouble.empty()) trouble = why;
            Paths::setWrittenFolder(kind, folder);
        }
    }
    if (data.source == DataLocations::Source::NotFound) {
        const std::string message = DataLocations::notFoundMessage(data);
        if (!Paths::writtenFolder(Paths::Written::Log).empty()) {
            openLog(Paths::writtenPath(Paths::Written::Log, CProgram::kLogFile).c_str());
            logMessage("%s", message.c_str());
        }
        std::fprintf(stderr, "velmora: %s\n", message.c_str());
        Platform::showMessageBox(CProgram::kWindowTitle, message);
        return false;
    }
    Paths::setRootDirectory(data.dataFolder);
    if (!trouble.empty()) {
        // Nowhere to keep files is not worth refusing to play; the log (if
        // it can be written) and the standard error say what will be lost.
        std::fprintf(stderr, "velmora: %s; settings, the kept game and scores may not be saved\n",
                     trouble.c_str());
    }
    return true;
}

}  // namespace

int runProgram(int argc, const char* const* argv) {
    const CommandLine line = CommandLine::parse(argc, argv);
    const std::string name = argc > 0 && argv[0] ? std::filesystem::path(argv[0]).filename().string() : "velmora";
    switch (line.action) {
        case CommandLine::Action::ShowHelp:
            std::fputs(CommandLine::usage(name).c_str(), stdout);
            return 0;
        case CommandLine::Action::ShowVersion:
            std::printf("%s\n", CommandLine::versionLine().c_str());
            return 0;
        case CommandLine::Action::Refuse:
            std::fprintf(stderr, "%s: %s\n%s", name.c_str(), line.problem.c_str(), CommandLine::usage(name).c_str());
            return 2;
        case CommandLine::Action::Run:
            break;
    }
    if (!placeFiles(line)) return 1;

    // Declared before the program so that it outlives every board it records.
    std::unique_ptr<CGameRecorder> recorder;
    if (!line.recordFile.empty()) {
        recorder = std::make_unique<CGameRecorder>(line.recordFile);
        if (!recorder->ok()) {
            std::fprintf(stderr, "%s: cannot write the recording %s\n", name.c_str(), line.recordFile.c_str());
            return 1;
        }
        CGameRecorder::setActive(recorder.get());
    }

    CProgram program;
    program.setStartMode(line.fullScreen);
    if (!program.start()) return program.exitCode();
    const int exitCode = program.run();
    program.shutDown();
    return exitCode;
}
