#include "graphics/gl_extensions.h"

#include <GL/gl.h>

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

}  // namespace GlExtensions
