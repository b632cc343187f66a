// Builds WAV file images byte by byte, so each test shows the layout it means.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Chunks are stored in call order and wrapped in the RIFF header only by bytes(), so a test can
// reorder, omit or misstate them; nothing is validated.
class WavBuilder {
public:
    // Without withExtraSize the body is the plain 16 bytes and extra is ignored; with it, 32 extra
    // bytes give 16 + 2 + 32 = 50.
    WavBuilder& format(uint16_t tag, uint16_t channels, uint32_t rate, uint16_t bits,
                       std::vector<unsigned char> extra = {}, bool withExtraSize = false) {
        std::vector<unsigned char> body;
        const uint16_t blockAlign = static_cast<uint16_t>(channels * bits / 8);
        put16(body, tag);
        put16(body, channels);
        put32(body, rate);
        put32(body, rate * blockAlign);
        put16(body, blockAlign);
        put16(body, bits);
        if (withExtraSize) {
            put16(body, static_cast<uint16_t>(extra.size()));
            body.insert(body.end(), extra.begin(), extra.end());
        }
        return chunk("fmt ", body);
    }
    // A chunk whose header may claim a different size than its body holds.
    WavBuilder& chunk(const std::string& id, const std::vector<unsigned char>& body, int64_t declared = -1) {
        m_chunks.insert(m_chunks.end(), id.begin(), id.end());
        // The 64-bit parameter leaves room for a claim of 0xFFFFFFFF beside the negative "use the
        // real size".
        put32(m_chunks, static_cast<uint32_t>(declared < 0 ? static_cast<int64_t>(body.size()) : declared));
        m_chunks.insert(m_chunks.end(), body.begin(), body.end());
        // The pad is not counted in the size: a 5-byte body declares 5 and occupies 6.
        if (declared < 0 && body.size() % 2) m_chunks.push_back(0);  // RIFF pad byte
        return *this;
    }
    std::vector<unsigned char> bytes() const {
        std::vector<unsigned char> out = {'R', 'I', 'F', 'F'};
        // Counts "WAVE" and the bytes really stored, whatever sizes the chunks claim.
        put32(out, static_cast<uint32_t>(4 + m_chunks.size()));
        out.insert(out.end(), {'W', 'A', 'V', 'E'});
        out.insert(out.end(), m_chunks.begin(), m_chunks.end());
        return out;
    }

    // Low byte first on any host: 44100 (0xAC44) becomes 44 AC.
    static void put16(std::vector<unsigned char>& v, uint16_t x) {
        v.push_back(static_cast<unsigned char>(x));
        v.push_back(static_cast<unsigned char>(x >> 8));
    }
    static void put32(std::vector<unsigned char>& v, uint32_t x) {
        for (int i = 0; i < 4; ++i) v.push_back(static_cast<unsigned char>(x >> (8 * i)));
    }
    static std::vector<unsigned char> samples16(const std::vector<int16_t>& s) {
        std::vector<unsigned char> v;
        for (int16_t x : s) put16(v, static_cast<uint16_t>(x));
        return v;
    }

private:
    std::vector<unsigned char> m_chunks;
};
