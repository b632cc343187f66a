// velmora-sfx: writes the game's sound effects into <output folder>.
#include "sound_effects.h"
#include "wav_file.h"

#include <cstdio>
#include <filesystem>
#include <string>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: velmora-sfx <output folder>\n");
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::error_code error;
    // Passing an error code keeps a failed creation from throwing a filesystem error; the failure
    // then surfaces below, when the first file cannot be opened.
    std::filesystem::create_directories(folder, error);
    for (const Synth::SoundEffect& effect : Synth::soundEffects()) {
        const std::string path = (folder / effect.fileName).string();
        // Stops at the first failure; effects written before it stay on disk.
        if (!Synth::writeWav16(path, effect.make(), Synth::kEffectSampleRateHz)) {
            std::fprintf(stderr, "velmora-sfx: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
