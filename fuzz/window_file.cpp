// Window description files (and "mui/resourses.txt", read the same way):
// property text whose values windows read as numbers and widget positions.
#include <cstddef>
#include <cstdint>

#include "files/property_file.h"
#include "ui/widget_geometry.h"
#include "ui/window_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CPropertyFile file;
    file.parse(data, size, true);
    for (const auto& entry : file.values()) {
        windowNumber(file, entry.first, 1.0f);
        CPlacedWidget widget;
        placeWidget(widget, file, entry.first);
    }
    return 0;
}
