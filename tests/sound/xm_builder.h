// Writes a tiny extended module in memory: one channel, one pattern, one
// instrument holding a looped square wave, and one note at the first row.
// The song's length in time follows from rows and speed (ticks per row at
// 125 BPM, 20 ms a tick).
#pragma once

#include <vector>

std::vector<unsigned char> buildTinyXm(int rows, int ticksPerRow);
