// Picture and description files written for the tests into a data root of
// their own, read back through a resource pack without an archive.
#pragma once

#include <array>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "image_builders.h"

using Rgba = std::array<unsigned char, 4>;

// A 32-bit TGA whose pixel (column, row), row 0 at the bottom, is colour(column, row).
inline Bytes paintedTga(int width, int height, const std::function<Rgba(int, int)>& colour) {
    Bytes pixels;
    for (int row = 0; row < height; ++row) {
        for (int column = 0; column < width; ++column) {
            const Rgba c = colour(column, row);
            append(pixels, {c[2], c[1], c[0], c[3]});
        }
    }
    return tga(2, width, height, 32, pixels);
}

inline Bytes solidTga(int width, int height, Rgba colour) {
    return paintedTga(width, height, [&](int, int) { return colour; });
}

class DataRoot {
public:
    explicit DataRoot(const std::string& name) : m_root(std::string(VELMORA_TEST_OUTPUT_DIR) + "/" + name) {
        std::filesystem::create_directories(m_root);
    }
    const std::string& path() const { return m_root; }

    void write(const std::string& relative, const Bytes& bytes) const {
        const std::filesystem::path path = std::filesystem::path(m_root) / relative;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    }
    void write(const std::string& relative, const std::string& text) const {
        write(relative, Bytes(text.begin(), text.end()));
    }

private:
    std::string m_root;
};
