// velmora-xm: compiles one piece of music text into an XM module.
#include "music_text.h"
#include "xm_writer.h"

#include <cstdio>
#include <fstream>
#include <sstream>

// Bad usage exits with 2, while a failure to read, compile or write exits with 1.
int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: velmora-xm <music.txt> <out.xm>\n");
        return 2;
    }
    // Binary mode keeps the bytes unchanged; a carriage return before a line feed later counts as
    // white space.
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "velmora-xm: cannot read %s\n", argv[1]);
        return 1;
    }
    std::ostringstream text;
    text << in.rdbuf();
    try {
        // The whole text compiles before saveModule is called, so a mistake in it writes no
        // output.
        const Xm::Module module = Music::compileMusic(text.str());
        if (!Xm::saveModule(module, argv[2])) {
            std::fprintf(stderr, "velmora-xm: cannot write %s\n", argv[2]);
            return 1;
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s: %s\n", argv[1], error.what());
        return 1;
    }
    return 0;
}
