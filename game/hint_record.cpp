/*
 * Turns the children of an XML root into hint positions; readHintRecords() loads the document and
 * hands its root to hintRecordsFrom().
 */
#include "game/hint_record.h"

#include "app/core/log.h"
#include "files/resource_pack.h"
#include "files/xml.h"

namespace {
constexpr const char* kHintsFile = "dat/hints/hints.xml";
}

std::vector<CHintRecord> hintRecordsFrom(const Xml::CXmlNode& root) {
    std::vector<CHintRecord> records;
    for (const auto& child : root.children()) {
        CHintRecord record;
        record.x = child->getFloat("posx", 0.0f);
        record.y = child->getFloat("posy", 0.0f);
        // A record owns its picture through a unique_ptr, so it can only be moved; the picture is
        // still null here.
        records.push_back(std::move(record));
    }
    return records;
}

std::vector<CHintRecord> readHintRecords(const CResourcePack& pack) {
    Xml::CXmlNode root;
    try {
        Xml::loadXml(pack, kHintsFile, root);
    } catch (const Xml::CXmlException& error) {
        logMessage("%s: %s; no hints", kHintsFile, error.message().c_str());
        return {};
    }
    return hintRecordsFrom(root);
}
