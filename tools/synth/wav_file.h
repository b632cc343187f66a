// Writes mono 16-bit PCM WAV files from float buffers.
#pragma once

#include "dsp.h"

#include <string>

namespace Synth {

// Converts -1..1 samples to 16-bit with rounding and saturation, and writes
// a canonical 44-byte-header RIFF/WAVE file. Returns false on any I/O error.
bool writeWav16(const std::string& path, const Buffer& samples, int sampleRateHz);

}  // namespace Synth
