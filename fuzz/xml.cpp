// The XML reader, and the vector and colour readers over every element.
#include <cstddef>
#include <cstdint>

#include "files/xml.h"

namespace {

void readEveryElement(const Xml::CXmlNode& node, int depth) {
    Xml::readVector(&node);
    Xml::readColor(&node);
    node.getInt("x", 0);
    if (depth > 200) return;
    for (const auto& child : node.children()) readEveryElement(*child, depth + 1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Xml::CXmlNode root;
    try {
        root.parseDocument(reinterpret_cast<const char*>(data), size);
    } catch (const Xml::CXmlException&) {
        return 0;
    }
    readEveryElement(root, 0);
    return 0;
}
