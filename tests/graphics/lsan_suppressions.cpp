// Opening a window makes SDL connect to the session bus, and libdbus keeps a
// small allocation past shutdown that the leak checker would report. Only
// that library's allocations are excused; our own code is still checked.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }
