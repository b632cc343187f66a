// In-memory form of a FastTracker 2 extended module: what the music text
// compiles into and what the XM writer serialises. One sample per instrument
// is all our music needs.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace Xm {

constexpr uint8_t kNoteOff = 97;        // the "===" key-off note
constexpr uint8_t kFirstVolumeSet = 0x10;  // volume column: 0x10 + volume 0..64
constexpr uint8_t kEffectSetPanning = 0x08;
constexpr int kMaxChannels = 32;
constexpr int kMaxRows = 256;
constexpr int kMaxEnvelopePoints = 12;

struct Cell {
    uint8_t note = 0;        // 1..96 (C-0..B-7), kNoteOff, or 0 for none
    uint8_t instrument = 0;  // 1-based, 0 for none
    uint8_t volume = 0;      // volume column byte, 0 for none
    uint8_t effect = 0;
    uint8_t param = 0;
    bool empty() const { return note == 0 && instrument == 0 && volume == 0 && effect == 0 && param == 0; }
};

struct Pattern {
    int rows = 64;
    std::vector<Cell> cells;  // rows * channels, row-major
};

struct Envelope {
    std::vector<std::pair<uint16_t, uint16_t>> points;  // (tick, value 0..64)
    int sustainPoint = -1;                               // -1 for none
};

struct Sample {
    std::vector<int16_t> data;
    bool loop = false;
    uint32_t loopStart = 0;   // in samples
    uint32_t loopLength = 0;  // in samples
    uint8_t volume = 64;
    int8_t finetune = 0;      // 1/128 semitone
    uint8_t panning = 128;
    int8_t relativeNote = 0;
};

struct Instrument {
    std::string name;
    Sample sample;
    Envelope volumeEnvelope;
    uint16_t fadeout = 0;
    uint8_t vibratoSweep = 0;
    uint8_t vibratoDepth = 0;
    uint8_t vibratoRate = 0;
};

struct Module {
    std::string name;
    int channels = 8;
    int speed = 6;    // ticks per row
    int bpm = 125;
    int restartPosition = 0;
    std::vector<uint8_t> orders;
    std::vector<Pattern> patterns;
    std::vector<Instrument> instruments;
};

}  // namespace Xm
