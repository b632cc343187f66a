/*
 * Reads named numbers from a property file and turns them into widget positions, falling back to
 * defaults instead of reporting errors.
 */
#include "ui/window_file.h"

#include "files/number_text.h"
#include "files/resource_pack.h"
#include "ui/widget_geometry.h"

CPropertyFile loadWindowFile(const std::string& name) {
    CPropertyFile file;
    file.loadFromPack(mainPack(), name, true);
    return file;
}

float windowNumber(const CPropertyFile& windowFile, const std::string& key, float defaultValue) {
    float value = defaultValue;
    // Returning defaultValue itself keeps the result independent of whatever a failed readFloat
    // leaves in value.
    if (!windowFile.has(key) || !NumberText::readFloat(windowFile.getString(key, ""), value)) return defaultValue;
    return value;
}

void placeWidget(CPlacedWidget& widget, const CPropertyFile& windowFile, const std::string& name) {
    widget.m_x = windowNumber(windowFile, name + ".x", 0.0f);
    widget.m_y = windowNumber(windowFile, name + ".y", 0.0f);
    widget.m_z = windowNumber(windowFile, name + ".z", 0.0f);
}
