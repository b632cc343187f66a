// A small reader for the XML the game ships: elements, attributes in double
// quotes, text, comments and processing instructions. No entities, no
// validation beyond the tag structure; malformed input throws CXmlException.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/core/vec4.h"

class CResourcePack;

namespace Xml {

class CXmlException {
public:
    explicit CXmlException(std::string message) : m_message(std::move(message)) {}
    const std::string& message() const { return m_message; }

private:
    std::string m_message;
};

class CXmlNode {
public:
    // length > 0: text is the document. length == 0: text is a NUL-terminated
    // path read from disk ("Can't open file" when it cannot be opened).
    void parse(const char* text, size_t length);
    // Parses length bytes of text as the document, whatever the length (an
    // empty document gives an empty node).
    void parseDocument(const char* text, size_t length);
    // Removes the name, text, attributes and children.
    void clear();

    const CXmlNode* child(const std::string& name) const;
    const std::vector<std::unique_ptr<CXmlNode>>& children() const { return m_children; }
    std::string name() const { return m_name; }
    std::string text() const { return m_text; }
    const std::map<std::string, std::string>& attributes() const { return m_attributes; }

    std::string getString(const std::string& attribute, const std::string& defaultValue) const;
    int getInt(const std::string& attribute, int defaultValue) const;
    float getFloat(const std::string& attribute, float defaultValue) const;

private:
    friend class CXmlParser;
    std::string m_name;
    std::string m_text;
    std::map<std::string, std::string> m_attributes;
    std::vector<std::unique_ptr<CXmlNode>> m_children;
};

// Parses the named file from the pack (or the loose file). A file that is
// neither there nor on disk throws "Can't open file"; an empty buffer is never
// taken as a path.
void loadXml(const CResourcePack& pack, const std::string& fileName, CXmlNode& node);

Vec4 readVector(const CXmlNode* node);
Color readColor(const CXmlNode* node);

}  // namespace Xml
