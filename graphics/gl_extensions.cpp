#include "graphics/gl_extensions.h"

namespace GlExtensions {
namespace {
ProcResolver g_resolver = nullptr;
}

void setProcResolver(ProcResolver resolver) { g_resolver = resolver; }

void* resolve(const char* name) { return g_resolver ? g_resolver(name) : nullptr; }

}  // namespace GlExtensions
