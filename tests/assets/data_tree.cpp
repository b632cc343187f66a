/*
 * Reads test assets by name: the name is joined to the data directory, the whole file is loaded,
 * and its bytes go to the image, property or XML parser. A missing file gives empty bytes and no
 * error of its own.
 */
#include "data_tree.h"

#include <fstream>
#include <iterator>

namespace DataTree {

std::string path(const std::string& name) { return std::string(VELMORA_DATA_DIR) + "/" + name; }

bool exists(const std::string& name) { return std::ifstream(path(name), std::ios::binary).good(); }

std::vector<unsigned char> bytes(const std::string& name) {
    std::ifstream file(path(name), std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

CImage picture(const std::string& name) {
    CImage image;
    const std::vector<unsigned char> data = bytes(name);
    // Empty data leaves the image as constructed, and a failed decode is not reported.
    if (!data.empty()) decodeImage(image, name, data.data(), data.size());
    return image;
}

CPropertyFile properties(const std::string& name) {
    CPropertyFile file;
    const std::vector<unsigned char> data = bytes(name);
    file.parse(data.data(), data.size(), true);
    return file;
}

void xml(const std::string& name, Xml::CXmlNode& root) {
    const std::vector<unsigned char> data = bytes(name);
    root.parseDocument(reinterpret_cast<const char*>(data.data()), data.size());
}

std::vector<std::vector<std::string>> sequenceFrames(const std::string& xmlName) {
    Xml::CXmlNode root;
    xml(xmlName, root);
    std::vector<std::vector<std::string>> groups;
    for (const auto& group : root.children()) {
        // A group without frames keeps its place as an empty list.
        groups.emplace_back();
        for (const auto& frame : group->children()) groups.back().push_back(frame->text());
    }
    return groups;
}

// Clearing the lowest set bit leaves 0 for 8 & 7, but 8 for 12 & 11.
bool isPowerOfTwo(int v) { return v > 0 && (v & (v - 1)) == 0; }

}  // namespace DataTree
