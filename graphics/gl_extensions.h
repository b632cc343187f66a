// Entry points beyond OpenGL 1.1 (the compressed-texture upload) are looked up
// by name through the platform layer, which registers its resolver once a
// context exists. Without a resolver every lookup gives null.
#pragma once

namespace GlExtensions {

using ProcResolver = void* (*)(const char* name);

void setProcResolver(ProcResolver resolver);
void* resolve(const char* name);

}  // namespace GlExtensions
