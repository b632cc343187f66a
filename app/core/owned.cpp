/*
 * Reports to the log and to stderr, so the message shows even without a log.
 */
#include "app/core/owned.h"

#include <cstdio>
#include <cstdlib>

#include "app/core/log.h"

void failOwnedObject(const char* what, const char* problem) {
    logMessage("%s: %s", what, problem);
    std::fprintf(stderr, "velmora: %s: %s\n", what, problem);
    std::fflush(stderr);
    std::abort();
}
