#include "xm_builder.h"

#include <cstdint>
#include <cstring>
#include <string>

namespace {

void put8(std::vector<unsigned char>& v, unsigned x) { v.push_back(static_cast<unsigned char>(x)); }
void put16(std::vector<unsigned char>& v, unsigned x) {
    put8(v, x & 0xFF);
    put8(v, (x >> 8) & 0xFF);
}
void put32(std::vector<unsigned char>& v, uint32_t x) {
    put16(v, x & 0xFFFF);
    put16(v, x >> 16);
}
void putText(std::vector<unsigned char>& v, const std::string& text, size_t width) {
    for (size_t i = 0; i < width; ++i) put8(v, i < text.size() ? static_cast<unsigned char>(text[i]) : 0);
}
void putZeros(std::vector<unsigned char>& v, size_t count) { v.insert(v.end(), count, 0); }

void putHeader(std::vector<unsigned char>& xm, int ticksPerRow) {
    putText(xm, "Extended Module: ", 17);
    putText(xm, "velmora test tune", 20);
    put8(xm, 0x1A);
    putText(xm, "velmora tests", 20);
    put16(xm, 0x0104);     // format version
    put32(xm, 276);        // header size from here: 20 bytes of fields + 256 orders
    put16(xm, 1);          // song length in orders
    put16(xm, 0);          // restart position
    put16(xm, 1);          // channels
    put16(xm, 1);          // patterns
    put16(xm, 1);          // instruments
    put16(xm, 1);          // linear frequency table
    put16(xm, static_cast<unsigned>(ticksPerRow));
    put16(xm, 125);        // BPM
    putZeros(xm, 256);     // order table: pattern 0 only
}

void putPattern(std::vector<unsigned char>& xm, int rows) {
    std::vector<unsigned char> data;
    // Row 0: C-4 on instrument 1, unpacked (note, instrument, volume, effect, parameter).
    data.insert(data.end(), {49, 1, 0, 0, 0});
    // Every other row is empty: a packed byte with no fields.
    for (int row = 1; row < rows; ++row) put8(data, 0x80);
    put32(xm, 9);          // pattern header length
    put8(xm, 0);           // packing type
    put16(xm, static_cast<unsigned>(rows));
    put16(xm, static_cast<unsigned>(data.size()));
    xm.insert(xm.end(), data.begin(), data.end());
}

void putInstrument(std::vector<unsigned char>& xm) {
    constexpr int kSampleFrames = 64;
    put32(xm, 263);        // instrument header size
    putText(xm, "square", 22);
    put8(xm, 0);           // type
    put16(xm, 1);          // samples
    put32(xm, 40);         // sample header size
    putZeros(xm, 96);      // every note uses sample 0
    putZeros(xm, 48 + 48); // volume and panning envelopes (unused)
    putZeros(xm, 14);      // envelope counts, sustain and loop points, types, vibrato
    put16(xm, 0);          // fade-out
    putZeros(xm, 22);      // reserved

    put32(xm, kSampleFrames);  // length in bytes (8-bit)
    put32(xm, 0);              // loop start
    put32(xm, kSampleFrames);  // loop length
    put8(xm, 64);              // volume
    put8(xm, 0);               // finetune
    put8(xm, 1);               // forward loop, 8-bit
    put8(xm, 128);             // centre panning
    put8(xm, 0);               // relative note
    put8(xm, 0);
    putText(xm, "square", 22);
    // 8-bit samples are stored as deltas from the previous one.
    int previous = 0;
    for (int i = 0; i < kSampleFrames; ++i) {
        const int value = (i / (kSampleFrames / 2)) == 0 ? 100 : -100;
        put8(xm, static_cast<unsigned>((value - previous) & 0xFF));
        previous = value;
    }
}

}  // namespace

std::vector<unsigned char> buildTinyXm(int rows, int ticksPerRow) {
    std::vector<unsigned char> xm;
    putHeader(xm, ticksPerRow);
    putPattern(xm, rows);
    putInstrument(xm);
    return xm;
}
