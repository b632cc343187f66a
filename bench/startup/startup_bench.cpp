// Start-up of the real program, each run in a process of its own: from the
// moment the process is launched to its first window (the splash picture on
// screen), to the main menu's first frame (the menu takes clicks from then
// on), the resident memory at the menu (now and peak), and what a frame of the
// menu costs afterwards with its dragons flying (CPU per frame, median over two
// seconds of frames drawn back to back). Prints every run
// and the minimum, median and maximum of each figure. The CPU time counts the
// software renderer's threads too, so it says more than the wall time when
// other work shares the machine.
//
// --shot saves the first run's menu frame as a binary PPM, to compare the
// look before and after a change.
//
//   DISPLAY=:N velmora_startup_bench [runs] [--fullscreen] [--shot picture.ppm]
#include <GL/gl.h>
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
#include "graphics/frame_readback.h"

namespace fs = std::filesystem;

namespace {

struct Figures {
    double windowMs = 0.0;
    double menuMs = 0.0;
    double cpuMs = 0.0;
    double rssMb = 0.0;
    double peakMb = 0.0;
    double menuFrameCpuMs = 0.0;
};

// Two seconds of the menu at 60 frames a second.
constexpr int kMenuFrames = 120;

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

// A "VmRSS:" style line of /proc/self/status, in MB.
double statusMb(const char* key) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(key, 0) == 0) return std::atof(line.c_str() + std::strlen(key)) / 1024.0;
    }
    return 0.0;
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
        program.shutDown();
    }
    fs::remove_all(folder);
    std::printf("%.1f %.1f %.1f %.1f %.1f %.2f\n", f.windowMs, f.menuMs, f.cpuMs, f.rssMb, f.peakMb,
                f.menuFrameCpuMs);
    return 0;
}

bool launch(const char* self, bool fullScreen, const std::string& shot, Figures& out) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return false;
    const std::string launchedAt = std::to_string(monotonicMs());
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(pipeEnds[1], STDOUT_FILENO);
        close(pipeEnds[0]);
        execl(self, self, "--child", launchedAt.c_str(), fullScreen ? "1" : "0", shot.c_str(),
              static_cast<char*>(nullptr));
        _exit(127);
    }
    close(pipeEnds[1]);
    std::string text;
    char buffer[256];
    ssize_t n = 0;
    while ((n = read(pipeEnds[0], buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<size_t>(n));
    close(pipeEnds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return false;
    return std::sscanf(text.c_str(), "%lf %lf %lf %lf %lf %lf", &out.windowMs, &out.menuMs, &out.cpuMs,
                       &out.rssMb, &out.peakMb, &out.menuFrameCpuMs) == 6;
}

void printSpread(const char* label, std::vector<double> values) {
    std::sort(values.begin(), values.end());
    std::printf("  %-28s min %7.1f  median %7.1f  max %7.1f\n", label, values.front(), values[values.size() / 2],
                values.back());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 5 && std::strcmp(argv[1], "--child") == 0)
        return childRun(std::atof(argv[2]), std::strcmp(argv[3], "1") == 0, argv[4]);

    int runs = 5;
    bool fullScreen = false;
    std::string shot;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--fullscreen") == 0)
            fullScreen = true;
        else if (std::strcmp(argv[i], "--shot") == 0 && i + 1 < argc)
            shot = fs::absolute(argv[++i]).string();
        else
            runs = std::max(1, std::atoi(argv[i]));
    }
    std::vector<Figures> all;
    for (int i = 0; i < runs; ++i) {
        Figures f;
        if (!launch("/proc/self/exe", fullScreen, i == 0 ? shot : std::string(), f)) {
            std::fprintf(stderr, "run %d failed\n", i + 1);
            return 1;
        }
        std::printf(
            "run %d: window %.1f ms, menu %.1f ms, CPU %.1f ms, resident %.1f MB, peak %.1f MB, menu frame %.2f ms\n",
            i + 1, f.windowMs, f.menuMs, f.cpuMs, f.rssMb, f.peakMb, f.menuFrameCpuMs);
        all.push_back(f);
    }
    const auto column = [&all](double Figures::*field) {
        std::vector<double> values;
        for (const Figures& f : all) values.push_back(f.*field);
        return values;
    };
    std::printf("start-up, %s, %d runs:\n", fullScreen ? "full screen" : "windowed", runs);
    printSpread("launch to first window, ms", column(&Figures::windowMs));
    printSpread("launch to menu ready, ms", column(&Figures::menuMs));
    printSpread("CPU to menu ready, ms", column(&Figures::cpuMs));
    printSpread("resident at the menu, MB", column(&Figures::rssMb));
    printSpread("peak resident, MB", column(&Figures::peakMb));
    printSpread("menu frame, CPU ms (median)", column(&Figures::menuFrameCpuMs));
    return 0;
}
