// DDS pictures through the game's picture loader, as a texture load reads them.
#include <cstddef>
#include <cstdint>

#include "graphics/image.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // No bytes means "read the named file from disk" to the loader.
    if (size == 0) return 0;
    CImage image;
    decodeImage(image, "fuzz.dds", data, size);
    return 0;
}
