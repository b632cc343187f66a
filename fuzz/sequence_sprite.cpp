// XML sprite descriptions: the part of loading a sequence sprite that reads
// the groups and frame picture names, before any picture is made.
#include <cstddef>
#include <cstdint>

#include "graphics/sequence_sprite.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    SequenceDescription description;
    std::string error;
    parseSequenceDescription(data, size, description, error);
    return 0;
}
