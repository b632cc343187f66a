/*
 * Routes failure messages through one replaceable function pointer, which is never null, so show
 * can call it without a check.
 */
#include "sound/sound_message.h"

#include "app/core/log.h"

namespace SoundMessage {
namespace {

void logInstead(const char* text, const char* caption) { logMessage("%s: %s", caption, text); }

ShowFunction g_show = &logInstead;

}  // namespace

void setShowFunction(ShowFunction show) { g_show = show ? show : &logInstead; }

void show(const char* text, const char* caption) { g_show(text, caption); }

}  // namespace SoundMessage
