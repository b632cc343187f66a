// Whole-file reads and crash-safe whole-file writes. The configuration, the
// saved game and the score table are replaced only once their new contents are
// complete on disk, so a failed or interrupted save keeps the previous file.
#pragma once

#include <string>
#include <vector>

namespace FileIo {

// What readFile and writeFileAtomically put in their why when no file exists.
constexpr const char* kMissing = "missing";

// Reads every byte of the file at path (already resolved; no line-ending
// conversion). False when the file cannot be opened or read; why (when given)
// then says kMissing or what the system answered ("Is a directory", ...).
bool readFile(const std::string& path, std::vector<unsigned char>& bytes, std::string* why = nullptr);

// Writes bytes to a temporary file in the same folder as path, flushes it to
// disk and renames it over path. On any failure the temporary file is removed,
// path is left as it was, the answer is false and why (when given) says what
// the system answered. After a successful save, temporary files of earlier
// saves of the same path that were cut off before their rename (the program
// was killed) are removed.
bool writeFileAtomically(const std::string& path, const std::string& bytes, std::string* why = nullptr);

// For tests: called with the temporary file's path once it is complete and
// flushed, just before the rename; null removes it. A test stops the writer
// there to show that an interrupted save leaves the old file whole.
using BeforeRenameHook = void (*)(const std::string& temporaryPath);
void setBeforeRenameHook(BeforeRenameHook hook);

}  // namespace FileIo
