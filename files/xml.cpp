/*
 * Turns XML bytes into a tree of nodes and answers lookups of children, attributes, numbers,
 * vectors and colours on that tree. Whether the bytes come from memory, a disk path or the pack,
 * they go through CXmlNode::parseDocument, which empties the node and hands it to a CXmlParser.
 * The parser is a recursive descent over one shared read position: parseElement reads a start tag,
 * parseContent reads what is inside, and that calls parseElement again for each child. Errors
 * leave as CXmlException, and whatever was built before the throw stays in the node.
 */
#include "files/xml.h"

#include <cstring>
#include <vector>

#include "files/file_io.h"
#include "files/number_text.h"
#include "files/paths.h"
#include "files/resource_pack.h"

namespace Xml {
namespace {

// Deeper nesting than any shipped document uses; it keeps a hostile file from
// exhausting the stack while parsing or destroying the tree.
constexpr int kMaxDepth = 256;

bool isGraphic(unsigned char c) { return c >= 33 && c <= 126; }
// Bytes of 128 and above belong to text (UTF-8 in a help page), never to
// names or the white space between markup.
bool isText(unsigned char c) { return isGraphic(c) || c >= 128; }
// Any other byte ends a name, including '-', ':' and '.'. An attribute written font-size="3" is
// therefore read as "font" and then refused with "Expected =", because '-' follows.
bool isNameByte(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

bool hasGraphicByte(const std::string& text) {
    for (unsigned char c : text) {
        if (isText(c)) return true;
    }
    return false;
}

// Being noreturn lets parseStartTag end in a call to fail without a return value after it.
[[noreturn]] void fail(const char* message) { throw CXmlException(message); }

}  // namespace

// Reads one document from a byte range into a tree of nodes, following the
// tag structure only.
class CXmlParser {
public:
    CXmlParser(const char* text, size_t length) : m_text(text), m_length(length) {}

    // Reads a single root element at depth 0; input after the root's end is not looked at.
    void parseDocument(CXmlNode& root) {
        skipByteOrderMark();
        parseElement(root, 0);
    }

private:
    unsigned char at(size_t pos) const { return static_cast<unsigned char>(m_text[pos]); }
    bool atEnd() const { return m_pos >= m_length; }
    size_t remaining() const { return m_length - m_pos; }
    bool startsWith(const char* prefix, size_t prefixLength) const {
        // The length is compared first, so memcmp stays inside the buffer, and a null text of
        // length 0 is not touched.
        return remaining() >= prefixLength && std::memcmp(m_text + m_pos, prefix, prefixLength) == 0;
    }

    void checkEnd() const {
        if (atEnd()) fail("Unexpected end of file");
    }

    // Everything that is not text counts as white space here: bytes 0 to 32 and 127, so stray
    // control bytes between markup are stepped over.
    void skipWhiteSpace() {
        while (!atEnd() && !isText(at(m_pos))) ++m_pos;
    }

    void skipByteOrderMark() {
        if (startsWith("\xEF\xBB\xBF", 3)) m_pos += 3;
    }

    // Gives an empty string, without moving, when the current byte cannot be in a name;
    // parseAttributes relies on that to find the end of the list.
    std::string readName() {
        const size_t start = m_pos;
        while (!atEnd() && isNameByte(at(m_pos))) ++m_pos;
        return std::string(m_text + start, m_pos - start);
    }

    // Steps over everything up to and including the closing marker; the
    // marker's first byte standing too close to the end means it is missing.
    void skipPast(char first, const char* marker, size_t markerLength) {
        for (;;) {
            if (atEnd()) fail("Ends of comment not found");
            if (m_text[m_pos] == first) {
                if (remaining() < markerLength) fail("Ends of comment not found");
                if (startsWith(marker, markerLength)) {
                    m_pos += markerLength;
                    return;
                }
            }
            ++m_pos;
        }
    }

    // At a "<": skips at most one comment followed by at most one processing
    // instruction. Answers whether anything was skipped.
    bool skipMisc() {
        bool skipped = false;
        if (remaining() > 4 && startsWith("<!--", 4)) {
            m_pos += 4;
            skipPast('-', "-->", 3);
            skipped = true;
        }
        if (remaining() > 2 && startsWith("<?", 2)) {
            m_pos += 2;
            skipPast('?', "?>", 2);
            skipped = true;
        }
        return skipped;
    }

    // Comments and processing instructions before an element. Answers false
    // when the input ends before any element starts.
    bool skipPrologue() {
        // Loops because skipMisc takes at most one comment and one instruction per call. On true
        // the position is still on the "<" of the element, which parseElement then steps over.
        for (;;) {
            skipWhiteSpace();
            if (atEnd()) return false;
            if (m_text[m_pos] != '<') fail("Expected <");
            if (!skipMisc()) return true;
        }
    }

    void parseAttributes(CXmlNode& node) {
        for (;;) {
            skipWhiteSpace();
            checkEnd();
            const std::string name = readName();
            if (name.empty()) return;
            skipWhiteSpace();
            checkEnd();
            if (m_text[m_pos] != '=') fail("Expected =");
            ++m_pos;
            skipWhiteSpace();
            checkEnd();
            if (m_text[m_pos] != '"') fail("Expected \"");
            ++m_pos;
            const size_t start = m_pos;
            while (!atEnd() && m_text[m_pos] != '"') ++m_pos;
            checkEnd();
            // The value is stored raw, and a repeated attribute keeps the last one: a="1" a="2"
            // gives "2".
            node.m_attributes[name] = std::string(m_text + start, m_pos - start);
            ++m_pos;
        }
    }

    // Answers whether the start tag opens content (">") rather than closing
    // the element at once ("/>").
    bool parseStartTag(CXmlNode& node) {
        skipWhiteSpace();
        checkEnd();
        node.m_name = readName();
        checkEnd();
        parseAttributes(node);
        checkEnd();
        if (startsWith("/>", 2)) {
            m_pos += 2;
            return false;
        }
        if (m_text[m_pos] == '>') {
            ++m_pos;
            return true;
        }
        fail("Unexpected char");
    }

    void readText(CXmlNode& node) {
        const size_t start = m_pos;
        while (!atEnd() && m_text[m_pos] != '<') ++m_pos;
        // Appending joins the runs of text around child elements: <a>x<b/>y</a> gives a the text
        // "xy".
        node.m_text.append(m_text + start, m_pos - start);
        checkEnd();
        // Drops the indentation between child elements. The test covers all text gathered so far,
        // so blanks that follow real text are kept.
        if (!hasGraphicByte(node.m_text)) node.m_text.clear();
    }

    void parseClosingTag(const CXmlNode& node) {
        // The caller has already seen "</", so stepping over two bytes stays within the input.
        m_pos += 2;
        skipWhiteSpace();
        checkEnd();
        const std::string name = readName();
        checkEnd();
        if (name != node.m_name) fail("Open and close tags didn't match");
        ++m_pos;  // the closing ">", taken on trust
    }

    void parseContent(CXmlNode& node, int depth) {
        for (;;) {
            // The input ending before the closing tag is a truncated document.
            checkEnd();
            readText(node);
            skipMisc();
            skipWhiteSpace();
            checkEnd();
            if (m_text[m_pos] != '<') fail("Unexpected error");
            if (remaining() > 1 && m_text[m_pos + 1] == '/') {
                parseClosingTag(node);
                return;
            }
            // The child joins the tree before it is parsed, so its parent already owns it if
            // parsing throws.
            node.m_children.push_back(std::make_unique<CXmlNode>());
            parseElement(*node.m_children.back(), depth + 1);
        }
    }

    void parseElement(CXmlNode& node, int depth) {
        // The root has depth 0, so an element 256 levels below it is still accepted and one at 257
        // throws.
        if (depth > kMaxDepth) fail("Unexpected error");
        // Input that ends here is no error for the root, which stays empty. For a child, the
        // checkEnd at the top of the parent's loop throws next.
        if (!skipPrologue()) return;
        ++m_pos;  // "<"
        if (atEnd()) return;
        if (parseStartTag(node)) parseContent(node, depth);
    }

    // Borrowed from the caller and not NUL-terminated for certain, so reads are bounded by
    // m_length; the tree gets copies.
    const char* m_text;
    size_t m_length;
    size_t m_pos = 0;
};

void CXmlNode::clear() {
    m_name.clear();
    m_text.clear();
    m_attributes.clear();
    m_children.clear();
}

void CXmlNode::parse(const char* text, size_t length) {
    if (length > 0) {
        parseDocument(text, length);
        return;
    }
    // Cleared before the file is opened, so a failed open leaves an empty node rather than the
    // previous document.
    clear();
    std::vector<unsigned char> bytes;
    if (text == nullptr || !FileIo::readFile(Paths::resolvePath(text), bytes)) fail("Can't open file");
    parseDocument(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

void CXmlNode::parseDocument(const char* text, size_t length) {
    clear();
    if (text == nullptr) length = 0;
    CXmlParser(text, length).parseDocument(*this);
}

// Looks at direct children only and gives the first match in document order, or null. The node
// keeps ownership, so the pointer dies with the next clear or parse.
const CXmlNode* CXmlNode::child(const std::string& name) const {
    for (const auto& node : m_children) {
        if (node->m_name == name) return node.get();
    }
    return nullptr;
}

std::string CXmlNode::getString(const std::string& attribute, const std::string& defaultValue) const {
    const auto found = m_attributes.find(attribute);
    // An attribute that is present but empty gives "", not the default.
    return found == m_attributes.end() ? defaultValue : found->second;
}

int CXmlNode::getInt(const std::string& attribute, int defaultValue) const {
    const auto found = m_attributes.find(attribute);
    int value = defaultValue;
    // Text that cannot be read as a number gives the default, whatever readInt may have left in
    // value.
    if (found == m_attributes.end() || !NumberText::readInt(found->second, value)) return defaultValue;
    return value;
}

float CXmlNode::getFloat(const std::string& attribute, float defaultValue) const {
    const auto found = m_attributes.find(attribute);
    float value = defaultValue;
    if (found == m_attributes.end() || !NumberText::readFloat(found->second, value)) return defaultValue;
    return value;
}

void loadXml(const CResourcePack& pack, const std::string& fileName, CXmlNode& node) {
    const CFileBlock block = pack.getFile(fileName);
    // Checked before parsing because a missing block is also empty, and an empty document parses
    // without an error.
    if (block.missing) {
        node.clear();
        fail("Can't open file");
    }
    node.parseDocument(reinterpret_cast<const char*>(block.bytes()), block.size());
}

Vec4 readVector(const CXmlNode* node) {
    Vec4 vector;
    if (node == nullptr) return vector;
    vector.x = node->getFloat("x", 0.0f);
    vector.y = node->getFloat("y", 0.0f);
    vector.z = node->getFloat("z", 0.0f);
    // Set to 1 for any node given; a "w" attribute is not consulted.
    vector.w = 1.0f;
    return vector;
}

// No node gives opaque black, while a node without an "a" attribute gets alpha 0: r="1" alone
// gives (1, 0, 0, 0).
Color readColor(const CXmlNode* node) {
    if (node == nullptr) return Color{0.0f, 0.0f, 0.0f, 1.0f};
    return Color{node->getFloat("r", 0.0f), node->getFloat("g", 0.0f), node->getFloat("b", 0.0f),
                 node->getFloat("a", 0.0f)};
}

}  // namespace Xml
