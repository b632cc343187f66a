// The font builder: scans the glyphs out of a TGA picture. The texture is
// only kept, never touched while building, so none is needed here.
#include <cstddef>
#include <cstdint>

#include "graphics/font.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CFont font;
    if (!font.build(data, size, nullptr)) return 0;
    font.textWidth("The quick brown fox, 0123456789 !\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~", 24.0f);
    return 0;
}
