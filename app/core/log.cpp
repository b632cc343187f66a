/*
 * Keeps only the resolved path between calls; while that path is empty, messages are dropped, so
 * logging before a successful open does nothing.
 */
#include "app/core/log.h"

#include <cstdarg>
#include <cstdio>
#include <string>

#include "files/paths.h"

namespace {
std::string g_logPath;
std::string g_linePrefix;
}  // namespace

bool openLog(const char* path) {
    g_linePrefix.clear();
    const std::string resolved = Paths::resolvePath(path ? path : "");
    // Opening for writing empties an earlier log. The path is stored only after this succeeds.
    std::FILE* file = std::fopen(resolved.c_str(), "w");
    if (!file) return false;
    std::fclose(file);
    g_logPath = resolved;
    return true;
}

void logMessage(const char* format, ...) {
    if (g_logPath.empty()) return;
    std::FILE* file = std::fopen(g_logPath.c_str(), "a");
    if (!file) return;
    std::fputs(g_linePrefix.c_str(), file);
    va_list args;
    va_start(args, format);
    std::vfprintf(file, format, args);
    va_end(args);
    std::fputc('\n', file);
    std::fclose(file);
}

void closeLog() { logMessage("Closing Log"); }
