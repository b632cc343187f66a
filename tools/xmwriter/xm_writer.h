// Serialises a Module into the FastTracker 2 XM file format (version 1.04):
// the 60-byte header plus song header, packed patterns, and instruments with
// their sample headers and delta-encoded 16-bit sample data.
#pragma once

#include "xm_module.h"

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace Xm {

class WriteError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Throws WriteError when the module breaks a limit of the format.
std::vector<uint8_t> writeModule(const Module& module);

bool saveModule(const Module& module, const std::string& path);

}  // namespace Xm
