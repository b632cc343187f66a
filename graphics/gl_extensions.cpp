/*
 * Looks up GL functions by name and checks whether an extension list holds a given name. A
 * registered resolver replaces the GLX look-up completely: its null result is returned as it is.
 */
#include "graphics/gl_extensions.h"

#include <GL/gl.h>

#include <cstring>

// Part of the Linux OpenGL ABI: exported by libGL itself.
extern "C" void (*glXGetProcAddressARB(const unsigned char* name))();

namespace GlExtensions {
namespace {
ProcResolver g_resolver = nullptr;
}

void setProcResolver(ProcResolver resolver) { g_resolver = resolver; }

void* resolve(const char* name) {
    if (g_resolver) return g_resolver(name);
    return reinterpret_cast<void*>(glXGetProcAddressARB(reinterpret_cast<const unsigned char*>(name)));
}

const char* extensionString() { return reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS)); }

bool listHas(const char* extensionString, const char* name) {
    // An empty name would match even at the terminator, and the next search would start past it.
    if (extensionString == nullptr || name == nullptr || *name == '\0') return false;
    const size_t length = std::strlen(name);
    for (const char* at = std::strstr(extensionString, name); at != nullptr; at = std::strstr(at + 1, name)) {
        // Searching "GL_foo_bar GL_foo" for "GL_foo" rejects offset 0, where '_' follows, and
        // accepts offset 11.
        const bool startsWord = at == extensionString || at[-1] == ' ';
        const bool endsWord = at[length] == ' ' || at[length] == '\0';
        if (startsWord && endsWord) return true;
    }
    return false;
}

}  // namespace GlExtensions
