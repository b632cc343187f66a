// Window description files: property files of named numbers from which every
// window places its widgets ("m_close_btn.x" ...) and reads its own spacings,
// so artists move widgets by editing data only.
#pragma once

#include <string>

#include "files/property_file.h"

class CPlacedWidget;

// Loads the named file through the "main" resource provider in plain text
// into a fresh table. A file that cannot be delivered leaves the table empty,
// so every position becomes 0 and every number takes its default.
CPropertyFile loadWindowFile(const std::string& name);

// The value of key converted as a decimal floating-point number; a missing key
// gives defaultValue, and so does a value that is not a number.
float windowNumber(const CPropertyFile& windowFile, const std::string& key, float defaultValue);

// Sets the widget's x, y and z from the keys name + ".x", ".y" and ".z"
// (each 0 when missing).
void placeWidget(CPlacedWidget& widget, const CPropertyFile& windowFile, const std::string& name);
