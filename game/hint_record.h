// One hint: where its picture goes on the game screen and the picture itself.
// The records come from "dat/hints/hints.xml", one per child of the root.
#pragma once

#include <memory>
#include <vector>

#include "graphics/texture.h"

class CResourcePack;
namespace Xml {
class CXmlNode;
}

struct CHintRecord {
    float x = 0.0f;
    float y = 0.0f;
    std::unique_ptr<CTexture> image;  // loaded after the positions, see CGameResources
};

// One record per child element of the root, in document order; "posx" and
// "posy" give the position (missing or unreadable: 0).
std::vector<CHintRecord> hintRecordsFrom(const Xml::CXmlNode& root);
// The same from the pack's "dat/hints/hints.xml"; none when the file is missing
// or malformed (logged).
std::vector<CHintRecord> readHintRecords(const CResourcePack& pack);
