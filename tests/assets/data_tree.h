// Reads the generated data tree beside the executables for the asset tests:
// raw bytes, decoded pictures, property files and XML documents, each with
// the game's own code.
#pragma once

#include <string>
#include <vector>

#include "files/property_file.h"
#include "files/xml.h"
#include "graphics/image.h"

namespace DataTree {

std::string path(const std::string& name);
bool exists(const std::string& name);
std::vector<unsigned char> bytes(const std::string& name);
// Decodes with the game's decoder; an empty image when it fails.
CImage picture(const std::string& name);
CPropertyFile properties(const std::string& name);
// Throws CXmlException when the document is malformed.
void xml(const std::string& name, Xml::CXmlNode& root);

// The picture file names of a sequence sprite description, group by group.
std::vector<std::vector<std::string>> sequenceFrames(const std::string& xmlName);

bool isPowerOfTwo(int v);

}  // namespace DataTree
