/*
 * Turns an in-memory module into the bytes of an XM file. The module-wide limits are checked
 * first; then the song header, the patterns and the instruments are appended in that order to one
 * growing buffer, each block starting with its own size. Envelope, loop and packed-size checks run
 * while the blocks are being written, so a WriteError can come halfway, and the partial buffer is
 * then dropped. Saving opens the file after the bytes are complete, so a rejected module leaves an
 * existing file as it was.
 */
#include "xm_writer.h"

#include <algorithm>
#include <fstream>

namespace Xm {
namespace {

// 4 bytes for the size itself, eight 16-bit fields (16) and the 256-byte order table: 276. It must
// change together with writeSongHeader.
constexpr uint32_t kSongHeaderBytes = 276;  // from the header-size field to the end of the order table
constexpr uint32_t kPatternHeaderBytes = 9;
constexpr uint32_t kInstrumentHeaderBytes = 263;  // what FT2 itself writes, incl. reserved bytes
constexpr uint32_t kSampleHeaderBytes = 40;
constexpr uint16_t kFlagLinearFrequencies = 1;
constexpr uint8_t kSampleForwardLoop = 1;
constexpr uint8_t kSample16Bit = 0x10;
constexpr uint8_t kEnvelopeOn = 1;
constexpr uint8_t kEnvelopeSustain = 2;

class ByteWriter {
public:
    void u8(uint8_t v) { m_bytes.push_back(v); }
    // Low byte first, as XM requires: 0x0104 goes out as 04 01. u32 builds on this, low half
    // first.
    void u16(uint16_t v) { u8(static_cast<uint8_t>(v & 0xff)); u8(static_cast<uint8_t>(v >> 8)); }
    void u32(uint32_t v) { u16(static_cast<uint16_t>(v & 0xffff)); u16(static_cast<uint16_t>(v >> 16)); }
    void zeros(size_t count) { m_bytes.insert(m_bytes.end(), count, 0); }
    // Fixed-width text field, cut or padded with zeros.
    void text(const std::string& s, size_t width) {
        for (size_t i = 0; i < width; ++i) u8(i < s.size() ? static_cast<uint8_t>(s[i]) : 0);
    }
    void append(const std::vector<uint8_t>& more) { m_bytes.insert(m_bytes.end(), more.begin(), more.end()); }
    std::vector<uint8_t>& bytes() { return m_bytes; }
private:
    std::vector<uint8_t> m_bytes;
};

void require(bool ok, const std::string& what) {
    if (!ok) throw WriteError(what);
}

void checkLimits(const Module& m) {
    // The writers below narrow these values to 8 or 16 bits without looking again, so this has to
    // run before them.
    require(m.channels >= 2 && m.channels <= kMaxChannels && m.channels % 2 == 0,
            "channel count must be even, 2 to 32");
    require(!m.orders.empty() && m.orders.size() <= 256, "order list must hold 1 to 256 entries");
    require(!m.patterns.empty() && m.patterns.size() <= 256, "module needs 1 to 256 patterns");
    require(m.instruments.size() <= 128, "at most 128 instruments");
    require(m.speed >= 1 && m.speed <= 31 && m.bpm >= 32 && m.bpm <= 255, "speed 1..31 and bpm 32..255");
    require(m.restartPosition >= 0 && m.restartPosition < static_cast<int>(m.orders.size()),
            "restart position outside the order list");
    for (uint8_t order : m.orders) require(order < m.patterns.size(), "order refers to a missing pattern");
    for (const Pattern& p : m.patterns) {
        require(p.rows >= 1 && p.rows <= kMaxRows, "pattern rows must be 1 to 256");
        // Cells carry no position in the file; a reader counts them off row by row. With 8
        // channels and 64 rows there must be exactly 512, or all that follows would shift.
        require(p.cells.size() == static_cast<size_t>(p.rows * m.channels), "pattern cell count mismatch");
    }
}

void writeSongHeader(ByteWriter& out, const Module& m) {
    out.text("Extended Module: ", 17);
    out.text(m.name, 20);
    out.u8(0x1a);
    out.text("velmora-xm", 20);
    out.u16(0x0104);
    out.u32(kSongHeaderBytes);
    out.u16(static_cast<uint16_t>(m.orders.size()));
    out.u16(static_cast<uint16_t>(m.restartPosition));
    out.u16(static_cast<uint16_t>(m.channels));
    out.u16(static_cast<uint16_t>(m.patterns.size()));
    out.u16(static_cast<uint16_t>(m.instruments.size()));
    out.u16(kFlagLinearFrequencies);
    out.u16(static_cast<uint16_t>(m.speed));
    out.u16(static_cast<uint16_t>(m.bpm));
    // The table has 256 entries whatever the song length, because kSongHeaderBytes counts it in
    // full.
    for (size_t i = 0; i < 256; ++i) out.u8(i < m.orders.size() ? m.orders[i] : 0);
}

// A cell is packed as a flag byte (bit 7 set, bits 0-4 saying which of note,
// instrument, volume, effect and parameter follow) unless all five are
// present, in which case the plain 5 bytes are shorter or equal.
void packCell(ByteWriter& out, const Cell& c) {
    // The array order is the bit order of the flag byte. Note 49 with instrument 1 gives flags
    // 0x03 and is written as 83 31 01; an empty cell is the single byte 80.
    const uint8_t fields[5] = {c.note, c.instrument, c.volume, c.effect, c.param};
    uint8_t flags = 0;
    for (int i = 0; i < 5; ++i) {
        if (fields[i] != 0) flags |= static_cast<uint8_t>(1u << i);
    }
    // The first byte is now the note itself. Notes up to kNoteOff (97) keep bit 7 clear, which is
    // how a reader tells this form from a flag byte.
    if (flags == 0x1f) {
        for (uint8_t f : fields) out.u8(f);
        return;
    }
    out.u8(static_cast<uint8_t>(0x80 | flags));
    for (int i = 0; i < 5; ++i) {
        if (flags & (1u << i)) out.u8(fields[i]);
    }
}

void writePattern(ByteWriter& out, const Pattern& p) {
    // Packed into a buffer of its own because the header, which comes first, holds the packed
    // size. A cell takes at most 5 bytes, so 256 rows of 32 channels reach 40,960 and fit the
    // 16-bit field.
    ByteWriter packed;
    for (const Cell& c : p.cells) packCell(packed, c);
    require(packed.bytes().size() <= 0xffff, "packed pattern larger than 64 KiB");
    out.u32(kPatternHeaderBytes);
    out.u8(0);  // packing type
    out.u16(static_cast<uint16_t>(p.rows));
    out.u16(static_cast<uint16_t>(packed.bytes().size()));
    out.append(packed.bytes());
}

void writeEnvelopePoints(ByteWriter& out, const Envelope& env) {
    // All 12 slots are written, 48 bytes in total, with unused ones as zeros; the point count
    // stored later tells how many are real.
    for (int i = 0; i < kMaxEnvelopePoints; ++i) {
        const bool used = i < static_cast<int>(env.points.size());
        out.u16(used ? env.points[i].first : 0);
        out.u16(used ? env.points[i].second : 0);
    }
}

void checkEnvelope(const Envelope& env) {
    require(env.points.size() <= kMaxEnvelopePoints, "envelope has more than 12 points");
    for (size_t i = 1; i < env.points.size(); ++i) {
        require(env.points[i].first > env.points[i - 1].first, "envelope ticks must rise");
    }
    for (const auto& point : env.points) require(point.second <= 64, "envelope value above 64");
    // The -1 for "no sustain" passes even with an empty envelope, while index 0 needs at least one
    // point.
    require(env.sustainPoint < static_cast<int>(env.points.size()), "sustain point outside the envelope");
}

void writeSampleHeader(ByteWriter& out, const Sample& s, const std::string& name) {
    const uint32_t bytesPerSample = 2;
    const bool loop = s.loop && s.loopLength > 0;
    // Lengths and loop bounds are kept in samples but stored in bytes, so a loop at 100 of length
    // 200 is written as 200 and 400.
    out.u32(static_cast<uint32_t>(s.data.size()) * bytesPerSample);
    out.u32(loop ? s.loopStart * bytesPerSample : 0);
    out.u32(loop ? s.loopLength * bytesPerSample : 0);
    out.u8(s.volume);
    out.u8(static_cast<uint8_t>(s.finetune));
    out.u8(static_cast<uint8_t>(kSample16Bit | (loop ? kSampleForwardLoop : 0)));
    out.u8(s.panning);
    out.u8(static_cast<uint8_t>(s.relativeNote));
    out.u8(0);  // reserved
    out.text(name, 22);
}

// Sample data is stored as the difference of each sample from the one before.
void writeSampleData(ByteWriter& out, const Sample& s) {
    int16_t previous = 0;
    for (int16_t value : s.data) {
        // Unsigned arithmetic lets large jumps wrap: from -30000 to 30000 stores 60000, and a
        // reader adding that in 16 bits lands on 30000 again.
        out.u16(static_cast<uint16_t>(static_cast<uint16_t>(value) - static_cast<uint16_t>(previous)));
        previous = value;
    }
}

void writeInstrument(ByteWriter& out, const Instrument& ins) {
    const Sample& s = ins.sample;
    checkEnvelope(ins.volumeEnvelope);
    require(s.volume <= 64, "sample volume above 64");
    require(!s.loop || (s.loopLength > 0 && s.loopStart + s.loopLength <= s.data.size()),
            "sample loop outside the sample");
    // Remembered so that the padding below can be worked out from what this instrument alone has
    // written.
    const size_t start = out.bytes().size();
    out.u32(kInstrumentHeaderBytes);
    out.text(ins.name, 22);
    out.u8(0);   // type
    out.u16(1);  // one sample
    out.u32(kSampleHeaderBytes);
    out.zeros(96);  // every note plays sample 0
    writeEnvelopePoints(out, ins.volumeEnvelope);
    writeEnvelopePoints(out, Envelope{});
    const Envelope& env = ins.volumeEnvelope;
    out.u8(static_cast<uint8_t>(env.points.size()));
    out.u8(0);  // panning envelope points
    // A missing sustain point is stored as 0, which has no effect because the sustain bit in
    // volumeType stays clear.
    out.u8(static_cast<uint8_t>(std::max(env.sustainPoint, 0)));
    out.u8(0);  // volume loop start
    out.u8(0);  // volume loop end
    out.u8(0);  // panning sustain
    out.u8(0);  // panning loop start
    out.u8(0);  // panning loop end
    uint8_t volumeType = 0;
    if (!env.points.empty()) volumeType |= kEnvelopeOn;
    if (env.sustainPoint >= 0) volumeType |= kEnvelopeSustain;
    out.u8(volumeType);
    out.u8(0);  // panning envelope off
    out.u8(0);  // vibrato type: sine
    out.u8(ins.vibratoSweep);
    out.u8(ins.vibratoDepth);
    out.u8(ins.vibratoRate);
    out.u16(ins.fadeout);
    // The fields so far take 241 bytes, leaving 22 zeros. Fields added beyond 263 bytes would make
    // this unsigned subtraction wrap to a huge count.
    out.zeros(kInstrumentHeaderBytes - (out.bytes().size() - start));
    writeSampleHeader(out, s, ins.name);
    writeSampleData(out, s);
}

}  // namespace

std::vector<uint8_t> writeModule(const Module& module) {
    checkLimits(module);
    ByteWriter out;
    writeSongHeader(out, module);
    for (const Pattern& p : module.patterns) writePattern(out, p);
    for (const Instrument& ins : module.instruments) writeInstrument(out, ins);
    // bytes() returns a reference, so without the move the whole buffer would be copied.
    return std::move(out.bytes());
}

bool saveModule(const Module& module, const std::string& path) {
    const std::vector<uint8_t> bytes = writeModule(module);
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // A failed open also gives false, since the stream is then already in its fail state. A broken
    // format limit is thrown by writeModule instead.
    return static_cast<bool>(file);
}

}  // namespace Xm
