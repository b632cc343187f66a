// Whole-file reads and crash-safe whole-file writes. The configuration, the
// saved game and the score table are replaced only once their new contents are
// complete on disk, so a failed or interrupted save keeps the previous file.
#pragma once

#include <string>
#include <vector>

namespace FileIo {

// Reads every byte of the file at path (already resolved; no line-ending
// conversion). False when the file cannot be opened or read.
bool readFile(const std::string& path, std::vector<unsigned char>& bytes);

// Writes bytes to a temporary file in the same folder as path, flushes it to
// disk and renames it over path. On any failure the temporary file is removed,
// path is left as it was and the answer is false.
bool writeFileAtomically(const std::string& path, const std::string& bytes);

}  // namespace FileIo
