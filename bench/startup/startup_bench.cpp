// Start-up of the real program, each run in a process of its own: from the
// moment the process is launched to its window being on screen (seen from
// outside on the X server, as the peer's is), to its first picture (the
// splash), to the main menu's first frame (the menu takes clicks from then
// on), the resident memory at the menu (now and peak), what a frame of the
// menu costs afterwards with its dragons flying (CPU per frame, median over two
// seconds of frames drawn back to back), the resident memory after those
// frames (the menu as a player sees it standing), and the resident memory once a level
// has been started from the menu (through the level choice, shown for half a
// second) and played for a second. Prints every run
// and the minimum, median and maximum of each figure. The CPU time counts the
// software renderer's threads too, so it says more than the wall time when
// other work shares the machine.
//
// The peer game Five or More is started the same number of times, each run
// right after one of ours, and measured from outside: launch to its window
// being on screen, and its resident memory (now and peak) once it has settled
// (no CPU used for 300 ms); it opens straight on a board, so that figure
// stands for both its menu and its play. The ratios ours / peer follow. The
// peer is not part of the build: scripts/setup.sh --bench installs it; without
// it (or with --no-peer) only our figures are printed.
//
// --shot saves the first run's menu frame as a binary PPM, to compare the
// look before and after a change.
//
//   DISPLAY=:N velmora_startup_bench [runs] [--fullscreen] [--shot picture.ppm]
//                                    [--no-peer] [--peer program]
#include <GL/gl.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/application.h"
#include "app/startup/program.h"
#include "files/paths.h"
#include "game/game_screen.h"
#include "graphics/frame_readback.h"
#include "screens/level_select_window.h"
#include "screens/main_menu_screen.h"
#include "ui/button.h"

namespace fs = std::filesystem;

namespace {

struct Figures {
    double mappedMs = 0.0;  // the window viewable on the X server
    double windowMs = 0.0;  // the splash picture presented
    double menuMs = 0.0;
    double cpuMs = 0.0;
    double rssMb = 0.0;
    double peakMb = 0.0;
    double menuFrameCpuMs = 0.0;
    double menuStoodRssMb = 0.0;  // after the two seconds of menu frames
    double playRssMb = 0.0;
    double playPeakMb = 0.0;
};

struct PeerFigures {
    double windowMs = 0.0;
    double settledMs = 0.0;
    double rssMb = 0.0;
    double peakMb = 0.0;
};

// Two seconds of the menu at 60 frames a second.
constexpr int kMenuFrames = 120;
// Half a second on the level choice, and a second of play after the level
// has started.
constexpr int kChoiceFrames = 30;
constexpr int kPlayFrames = 60;
// Frames a window may take to open before the run counts as failed.
constexpr int kOpenFrames = 300;

double monotonicMs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) * 1000.0 + static_cast<double>(t.tv_nsec) / 1e6;
}

double processCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1000.0 + static_cast<double>(t.tv_nsec) / 1e6;
}

// A "VmRSS:" style line of /proc/<pid>/status, in MB.
double statusMbOf(pid_t pid, const char* key) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(key, 0) == 0) return std::atof(line.c_str() + std::strlen(key)) / 1024.0;
    }
    return 0.0;
}

double statusMb(const char* key) { return statusMbOf(getpid(), key); }

// User and system CPU of a process so far, in clock ticks; -1 when it is gone.
long cpuTicksOf(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text;
    if (!std::getline(stat, text)) return -1;
    const size_t close = text.rfind(')');  // the command name may hold spaces
    if (close == std::string::npos) return -1;
    std::vector<std::string> fields;
    std::string field;
    for (size_t i = close + 2; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == ' ') {
            fields.push_back(field);
            field.clear();
        } else {
            field += text[i];
        }
    }
    // Fields from the state on: utime and stime are the 12th and 13th.
    if (fields.size() < 13) return -1;
    return std::atol(fields[11].c_str()) + std::atol(fields[12].c_str());
}

// A fresh folder with the built data linked in, as a player's unpacked copy.
std::string makeFolder() {
    const fs::path data(VELMORA_DATA_DIR);
    const fs::path folder = fs::temp_directory_path() / ("velmora-startup-" + std::to_string(getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder / "data");
    fs::create_symlink(data / "data" / "data.pk", folder / "data" / "data.pk");
    for (const char* sub : {"dat", "mui", "music", "wav", "levels"})
        fs::create_directory_symlink(data / sub, folder / sub);
    return folder.string();
}

void saveFrame(const std::vector<std::uint8_t>& rows, int width, int height, const std::string& path) {
    FILE* out = std::fopen(path.c_str(), "wb");
    if (!out) return;
    std::fprintf(out, "P6\n%d %d\n255\n", width, height);
    for (int y = height - 1; y >= 0; --y)
        std::fwrite(rows.data() + static_cast<size_t>(y) * static_cast<size_t>(width) * 3, 1,
                    static_cast<size_t>(width) * 3, out);
    std::fclose(out);
}

// One start in this process; launchedAtMs is when the parent launched it.
int childRun(double launchedAtMs, bool fullScreen, const std::string& shot) {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("VELMORA_HEADLESS", "1", 0);
    const std::string folder = makeFolder();
    fs::current_path(folder);
    Paths::setRootDirectory("");
    Figures f;
    {
        CProgram program;
        program.setStartMode(fullScreen);
        program.setSplashShownHook([&f, launchedAtMs] { f.windowMs = monotonicMs() - launchedAtMs; });
        if (!program.start()) {
            std::fprintf(stderr, "the program did not start: run under an X server\n");
            return 1;
        }
        CApplication* app = CApplication::get();
        app->processEvents();
        app->step(16.0f);
        if (shot.empty()) {
            app->presentFrame();
        } else {
            app->window()->beginFrame();
            app->draw();
            const PixelRect r = app->window()->surfaceRect();
            saveFrame(readBackFrame(r.x, r.y, r.width, r.height), r.width, r.height, shot);
            app->window()->swapBuffers();
        }
        glFinish();
        f.menuMs = monotonicMs() - launchedAtMs;
        f.cpuMs = processCpuMs();
        f.rssMb = statusMb("VmRSS:");
        f.peakMb = statusMb("VmHWM:");
        // The menu as a player leaves it standing: dragons flying, music
        // running, nothing pressed. Without a window manager nobody hands the
        // window the focus, and a window in the background is not updated.
        app->setActive(true);
        std::vector<double> frameCpu;
        for (int i = 0; i < kMenuFrames; ++i) {
            const double before = processCpuMs();
            app->processEvents();
            app->step(16.0f);
            app->presentFrame();
            glFinish();
            frameCpu.push_back(processCpuMs() - before);
        }
        std::sort(frameCpu.begin(), frameCpu.end());
        f.menuFrameCpuMs = frameCpu[frameCpu.size() / 2];
        // As the peer's is taken: once the menu has stood a while.
        f.menuStoodRssMb = statusMb("VmRSS:");

        // A level started as a player starts one: the game button, then the
        // level choice's start button, then a second of play.
        const auto frame = [app] {
            app->processEvents();
            app->step(16.0f);
            app->presentFrame();
        };
        const auto frameUntil = [&frame](const auto& done) {
            for (int i = 0; i < kOpenFrames && !done(); ++i) frame();
            return done();
        };
        CMainMenuScreen* menu = program.mainMenu();
        menu->onCommand(menu->m_game_btn.get());
        if (!frameUntil([&] { return menu->levelSelectWindow() != nullptr &&
                                     app->inputReceiver() == menu->levelSelectWindow(); })) {
            std::fprintf(stderr, "the level choice did not open\n");
            return 1;
        }
        for (int i = 0; i < kChoiceFrames; ++i) frame();  // as long as a player looks at it
        menu->levelSelectWindow()->onCommand(menu->levelSelectWindow()->m_ok_btn.get());
        if (!frameUntil([&] { return dynamic_cast<CGameScreen*>(app->topScreen()) != nullptr; })) {
            std::fprintf(stderr, "the level did not start\n");
            return 1;
        }
        for (int i = 0; i < kPlayFrames; ++i) frame();
        glFinish();
        f.playRssMb = statusMb("VmRSS:");
        f.playPeakMb = statusMb("VmHWM:");
        program.shutDown();
    }
    fs::remove_all(folder);
    std::printf("%.1f %.1f %.1f %.1f %.1f %.2f %.1f %.1f %.1f\n", f.windowMs, f.menuMs, f.cpuMs, f.rssMb, f.peakMb,
                f.menuFrameCpuMs, f.menuStoodRssMb, f.playRssMb, f.playPeakMb);
    return 0;
}

// A window of the process pid on screen: a top-level window, or the client
// inside a window manager's frame, that names pid in _NET_WM_PID.
bool hasWindowOf(Display* display, Atom pidAtom, Window window, pid_t pid, int depth) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0, remaining = 0;
    unsigned char* data = nullptr;
    bool found = false;
    if (XGetWindowProperty(display, window, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &count, &remaining,
                           &data) == Success &&
        type == XA_CARDINAL && format == 32 && count == 1)
        found = static_cast<pid_t>(*reinterpret_cast<unsigned long*>(data)) == pid;
    if (data != nullptr) XFree(data);
    if (found) return true;
    if (depth == 0) return false;
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned n = 0;
    if (XQueryTree(display, window, &root, &parent, &children, &n) == 0) return false;
    for (unsigned i = 0; i < n && !found; ++i) {
        XWindowAttributes attributes;
        if (XGetWindowAttributes(display, children[i], &attributes) != 0 && attributes.map_state == IsViewable)
            found = hasWindowOf(display, pidAtom, children[i], pid, depth - 1);
    }
    if (children != nullptr) XFree(children);
    return found;
}

// A window can close between listing it and asking for its attributes (a
// splash, a tooltip, the other game ending); that request failing is no
// fault of ours, and Xlib's default would end the benchmark for it.
int ignoreXError(Display*, XErrorEvent*) { return 0; }

// Where the peer game is installed; empty when it is not.
std::string findPeer() {
    const char* path = std::getenv("PATH");
    std::string folders = std::string(path != nullptr ? path : "") + ":/usr/games";
    size_t start = 0;
    while (start <= folders.size()) {
        const size_t end = std::min(folders.find(':', start), folders.size());
        const fs::path candidate = fs::path(folders.substr(start, end - start)) / "five-or-more";
        if (end > start && access(candidate.c_str(), X_OK) == 0) return candidate.string();
        start = end + 1;
    }
    return {};
}

// One start of the peer, in a home folder of its own so no earlier run's
// settings or scores count.
bool peerRun(const std::string& peer, PeerFigures& out) {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) return false;
    const Atom pidAtom = XInternAtom(display, "_NET_WM_PID", False);
    const fs::path home = fs::temp_directory_path() / ("velmora-peer-" + std::to_string(getpid()));
    fs::remove_all(home);
    fs::create_directories(home);
    const double launchedAt = monotonicMs();
    const pid_t pid = fork();
    if (pid == 0) {
        setenv("HOME", home.c_str(), 1);
        setenv("XDG_CONFIG_HOME", (home / "config").c_str(), 1);
        setenv("XDG_DATA_HOME", (home / "data").c_str(), 1);
        setenv("XDG_CACHE_HOME", (home / "cache").c_str(), 1);
        setenv("GSETTINGS_BACKEND", "memory", 1);
        setenv("NO_AT_BRIDGE", "1", 1);
        const int quiet = open("/dev/null", O_WRONLY);
        dup2(quiet, STDOUT_FILENO);
        dup2(quiet, STDERR_FILENO);
        execl(peer.c_str(), peer.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    bool shown = false;
    while (monotonicMs() - launchedAt < 20000.0) {
        if (hasWindowOf(display, pidAtom, DefaultRootWindow(display), pid, 2)) {
            shown = true;
            break;
        }
        if (waitpid(pid, nullptr, WNOHANG) == pid) break;
        usleep(2000);
    }
    out.windowMs = monotonicMs() - launchedAt;
    // Settled: no CPU used over three samples 100 ms apart.
    long last = cpuTicksOf(pid);
    int quietSamples = 0;
    while (shown && quietSamples < 3 && monotonicMs() - launchedAt < 20000.0) {
        usleep(100000);
        const long now = cpuTicksOf(pid);
        quietSamples = now == last ? quietSamples + 1 : 0;
        last = now;
    }
    out.settledMs = monotonicMs() - launchedAt;
    out.rssMb = statusMbOf(pid, "VmRSS:");
    out.peakMb = statusMbOf(pid, "VmHWM:");
    kill(pid, SIGTERM);
    for (int i = 0; i < 200 && waitpid(pid, nullptr, WNOHANG) != pid; ++i) usleep(10000);
    if (kill(pid, 0) == 0) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
    XCloseDisplay(display);
    fs::remove_all(home);
    return shown && out.rssMb > 0.0;
}

bool launch(const char* self, bool fullScreen, const std::string& shot, Figures& out) {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) return false;
    const Atom pidAtom = XInternAtom(display, "_NET_WM_PID", False);
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) {
        XCloseDisplay(display);
        return false;
    }
    const double launchedAtMs = monotonicMs();
    const std::string launchedAt = std::to_string(launchedAtMs);
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(pipeEnds[1], STDOUT_FILENO);
        close(pipeEnds[0]);
        execl(self, self, "--child", launchedAt.c_str(), fullScreen ? "1" : "0", shot.c_str(),
              static_cast<char*>(nullptr));
        _exit(127);
    }
    close(pipeEnds[1]);
    // The child's one line of figures comes at its end, so the pipe can wait
    // while the window is looked for the way the peer's is.
    double mappedMs = 0.0;
    while (monotonicMs() - launchedAtMs < 20000.0) {
        if (hasWindowOf(display, pidAtom, DefaultRootWindow(display), pid, 2)) {
            mappedMs = monotonicMs() - launchedAtMs;
            break;
        }
        siginfo_t ended{};
        if (waitid(P_PID, static_cast<id_t>(pid), &ended, WEXITED | WNOHANG | WNOWAIT) == 0 && ended.si_pid == pid)
            break;  // ended without a window; reaped below
        usleep(2000);
    }
    XCloseDisplay(display);
    std::string text;
    char buffer[256];
    ssize_t n = 0;
    while ((n = read(pipeEnds[0], buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<size_t>(n));
    close(pipeEnds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || mappedMs <= 0.0) return false;
    out.mappedMs = mappedMs;
    return std::sscanf(text.c_str(), "%lf %lf %lf %lf %lf %lf %lf %lf %lf", &out.windowMs, &out.menuMs, &out.cpuMs,
                       &out.rssMb, &out.peakMb, &out.menuFrameCpuMs, &out.menuStoodRssMb, &out.playRssMb,
                       &out.playPeakMb) == 9;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void printSpread(const char* label, std::vector<double> values) {
    std::sort(values.begin(), values.end());
    std::printf("  %-34s min %7.1f  median %7.1f  max %7.1f\n", label, values.front(), values[values.size() / 2],
                values.back());
}

// Ours over the peer's, run by run (each pair ran back to back), and the
// ratio of the medians.
void printRatio(const char* label, const std::vector<double>& ours, const std::vector<double>& peer) {
    std::vector<double> ratios;
    for (size_t i = 0; i < ours.size() && i < peer.size(); ++i) ratios.push_back(ours[i] / peer[i]);
    std::sort(ratios.begin(), ratios.end());
    std::printf("  %-34s min %7.2f  median %7.2f  max %7.2f  (of the medians %.2f)\n", label, ratios.front(),
                ratios[ratios.size() / 2], ratios.back(), median(ours) / median(peer));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 5 && std::strcmp(argv[1], "--child") == 0)
        return childRun(std::atof(argv[2]), std::strcmp(argv[3], "1") == 0, argv[4]);

    int runs = 5;
    bool fullScreen = false;
    bool withPeer = true;
    std::string peer;
    std::string shot;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--fullscreen") == 0)
            fullScreen = true;
        else if (std::strcmp(argv[i], "--no-peer") == 0)
            withPeer = false;
        else if (std::strcmp(argv[i], "--peer") == 0 && i + 1 < argc)
            peer = argv[++i];
        else if (std::strcmp(argv[i], "--shot") == 0 && i + 1 < argc)
            shot = fs::absolute(argv[++i]).string();
        else
            runs = std::max(1, std::atoi(argv[i]));
    }
    XSetErrorHandler(ignoreXError);
    if (withPeer && peer.empty()) peer = findPeer();
    if (!withPeer) {
        std::printf("peer game not measured (--no-peer)\n");
    } else if (peer.empty()) {
        std::printf("peer game not measured: five-or-more is not installed (scripts/setup.sh --bench installs it)\n");
        withPeer = false;
    }
    std::vector<Figures> all;
    std::vector<PeerFigures> peers;
    for (int i = 0; i < runs; ++i) {
        Figures f;
        if (!launch("/proc/self/exe", fullScreen, i == 0 ? shot : std::string(), f)) {
            std::fprintf(stderr, "run %d failed\n", i + 1);
            return 1;
        }
        std::printf(
            "run %d: window on screen %.1f ms, splash %.1f ms, menu %.1f ms, CPU %.1f ms, resident %.1f MB, peak %.1f MB, menu frame %.2f ms, "
            "menu after its frames %.1f MB, in play %.1f MB, peak %.1f MB\n",
            i + 1, f.mappedMs, f.windowMs, f.menuMs, f.cpuMs, f.rssMb, f.peakMb, f.menuFrameCpuMs, f.menuStoodRssMb, f.playRssMb, f.playPeakMb);
        all.push_back(f);
        if (!withPeer) continue;
        PeerFigures p;
        if (!peerRun(peer, p)) {
            std::fprintf(stderr, "peer run %d failed (%s)\n", i + 1, peer.c_str());
            return 1;
        }
        std::printf("peer run %d: window %.1f ms, settled %.1f ms, resident %.1f MB, peak %.1f MB\n", i + 1,
                    p.windowMs, p.settledMs, p.rssMb, p.peakMb);
        peers.push_back(p);
    }
    const auto column = [&all](double Figures::*field) {
        std::vector<double> values;
        for (const Figures& f : all) values.push_back(f.*field);
        return values;
    };
    std::printf("start-up, %s, %d runs:\n", fullScreen ? "full screen" : "windowed", runs);
    printSpread("launch to window on screen, ms", column(&Figures::mappedMs));
    printSpread("launch to splash shown, ms", column(&Figures::windowMs));
    printSpread("launch to menu ready, ms", column(&Figures::menuMs));
    printSpread("CPU to menu ready, ms", column(&Figures::cpuMs));
    printSpread("resident at the menu, MB", column(&Figures::rssMb));
    printSpread("resident after menu frames, MB", column(&Figures::menuStoodRssMb));
    printSpread("peak resident, MB", column(&Figures::peakMb));
    printSpread("menu frame, CPU ms (median)", column(&Figures::menuFrameCpuMs));
    printSpread("resident in play, MB", column(&Figures::playRssMb));
    printSpread("peak resident in play, MB", column(&Figures::playPeakMb));
    if (peers.empty()) return 0;
    const auto peerColumn = [&peers](double PeerFigures::*field) {
        std::vector<double> values;
        for (const PeerFigures& p : peers) values.push_back(p.*field);
        return values;
    };
    std::printf("peer (%s), %d runs:\n", peer.c_str(), runs);
    printSpread("launch to window on screen, ms", peerColumn(&PeerFigures::windowMs));
    printSpread("launch to settled, ms", peerColumn(&PeerFigures::settledMs));
    printSpread("resident settled, MB", peerColumn(&PeerFigures::rssMb));
    printSpread("peak resident, MB", peerColumn(&PeerFigures::peakMb));
    std::printf("ours / peer, run by run:\n");
    // Both windows seen the same way, from outside; our splash follows it.
    printRatio("launch to window on screen", column(&Figures::mappedMs), peerColumn(&PeerFigures::windowMs));
    printRatio("launch to splash / peer's window", column(&Figures::windowMs), peerColumn(&PeerFigures::windowMs));
    printRatio("resident at the menu", column(&Figures::rssMb), peerColumn(&PeerFigures::rssMb));
    printRatio("resident after menu frames", column(&Figures::menuStoodRssMb), peerColumn(&PeerFigures::rssMb));
    printRatio("resident in play", column(&Figures::playRssMb), peerColumn(&PeerFigures::rssMb));
    printRatio("peak resident", column(&Figures::playPeakMb), peerColumn(&PeerFigures::peakMb));
    return 0;
}
