// Entry points beyond OpenGL 1.1 (the compressed-texture upload) are looked up
// by name. The platform layer may register its own resolver once a context
// exists; until then the look-up goes to the GL library's own resolver, which
// every Linux GL library exports.
#pragma once

namespace GlExtensions {

using ProcResolver = void* (*)(const char* name);

void setProcResolver(ProcResolver resolver);
void* resolve(const char* name);
// Looks an entry point up into its typed pointer; false when the driver has
// none by that name.
template <typename Entry>
bool resolveInto(Entry& entry, const char* name) {
    entry = reinterpret_cast<Entry>(resolve(name));
    return entry != nullptr;
}
// The space-separated extension names of the current context; null without one.
const char* extensionString();
// Whether a space-separated list names the extension as a whole word (a name
// that only starts or ends another one does not count).
bool listHas(const char* extensionString, const char* name);

}  // namespace GlExtensions
