// How the host system's keys and typed text become the codes screens compare:
// classic virtual key numbers and 8-bit characters. Kept apart from the window
// so the mapping can be checked on its own.
#pragma once

#include <string>

// Virtual key code for a key of the windowing library (its key symbol value),
// or 0 for keys the program has no code for.
int virtualKeyFromKeycode(int keycode);

// The 8-bit characters (ISO 8859-1) of a UTF-8 text; characters beyond that
// range and malformed sequences are dropped.
std::string latin1FromUtf8(const char* utf8);
