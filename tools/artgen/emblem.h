#pragma once
// The game's emblem: a navy disc in a gold ring, eight balls of the game's
// colours around a gold star. The statistics panel shows it above its title,
// and the desktop icons are made of it.
#include <cairo.h>

#include <string>

namespace artgen {

// Paints the emblem centred at (cx, cy); radius is the gold ring's. The glow
// around it suits a panel; an icon is drawn without, on nothing.
void paintEmblem(cairo_t* cr, double cx, double cy, double radius, bool glowing = true);

// Writes the desktop icons of the application id into folder, laid out as the
// hicolor theme wants them: <folder>/hicolor/<N>x<N>/apps/<id>.png for every
// size, and <folder>/hicolor/scalable/apps/<id>.svg.
void writeIcons(const std::string& folder, const std::string& applicationId);

}  // namespace artgen
