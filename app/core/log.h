// The plain-text log "game.log": a few lines about the graphics driver, the
// files that could not be read and a closing line. Every message opens the
// file, appends and closes it again, so the log is complete even after a crash.
#pragma once

// Creates or truncates the log at path (resolved through Paths). Returns false
// when the file cannot be created; logging then silently does nothing useful.
bool openLog(const char* path);

// printf-style; one line per call.
void logMessage(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Writes the closing line.
void closeLog();

// Keeps the log open while it lives: the owner's first member, so the closing
// line is the last thing written.
class CLogSession {
public:
    explicit CLogSession(const char* path) { openLog(path); }
    ~CLogSession() { closeLog(); }
    CLogSession(const CLogSession&) = delete;
    CLogSession& operator=(const CLogSession&) = delete;
};
