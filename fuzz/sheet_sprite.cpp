// ".spr" sprite descriptions: the part of loading a sheet sprite that reads
// the description, before any picture is made.
#include <cstddef>
#include <cstdint>

#include "graphics/sheet_sprite.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    parseSheetDescription(data, size);
    return 0;
}
