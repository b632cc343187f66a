#include "graphics/texture.h"

#include <GL/gl.h>

#include <algorithm>

#include "app/application.h"
#include "app/graphics_context.h"
#include "app/core/log.h"
#include "files/resource_pack.h"
#include "graphics/gl_extensions.h"
#include "graphics/image.h"

namespace {

std::deque<CTexture*> g_textures;
unsigned g_lastBound = 0;
int g_desktopBitsPerPixel = 32;

GLenum uploadFormat(int32_t layout) {
    switch (layout) {
        case kLayoutDxt1: return GL_COMPRESSED_RGBA_S3TC_DXT1_EXT;
        case kLayoutDxt3: return GL_COMPRESSED_RGBA_S3TC_DXT3_EXT;
        case kLayoutDxt5: return GL_COMPRESSED_RGBA_S3TC_DXT5_EXT;
        case kLayoutRgba: return GL_RGBA;
        case kLayoutRgb: return GL_RGB;
        case kLayoutBgra: return GL_BGRA_EXT;
        case kLayoutBgr: return GL_BGR_EXT;
        case kLayoutLuminance: return GL_LUMINANCE;
        default: return GL_RGB;
    }
}

// The texture list follows the rendering context: every texture object is
// dropped while the old context is still current and uploaded again into the
// new one, with the desktop depth the application found at start-up.
const int g_contextListener = GraphicsContext::addListener(
    [] { CTexture::releaseAll(); },
    [] {
        if (const CApplication* app = CApplication::get()) g_desktopBitsPerPixel = app->desktopColorDepth();
        CTexture::reloadAll();
    });

// A picture that could not be read is kept as one transparent texel, so
// whatever is drawn with it shows nothing instead of an untextured block.
void uploadPlaceholder() {
    const unsigned char transparent[4] = {0, 0, 0, 0};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, transparent);
}

}  // namespace

CTexture::CTexture(CResourcePack* pack, std::string name, bool wrap, bool mipmapped)
    : m_pack(pack), m_name(std::move(name)), m_wrap(wrap), m_mipmapped(mipmapped) {
    g_textures.push_back(this);
}

CTexture::~CTexture() {
    release();
    const auto it = std::find(g_textures.begin(), g_textures.end(), this);
    if (it != g_textures.end()) g_textures.erase(it);
}

void CTexture::upload() {
    CImage image;
    if (m_pack) {
        const CFileBlock file = m_pack->getFile(m_name);
        decodeImage(image, m_name, file.bytes(), file.size());
    } else {
        decodeImage(image, m_name, nullptr, 0);
    }
    m_width = image.m_width;
    m_height = image.m_height;
    m_components = image.m_components;

    const GLenum format = uploadFormat(image.m_layout);
    // Stored mip levels are only sampled when they are uploaded too, or the
    // texture would be incomplete and draw untextured.
    const bool storedMips = m_mipmapped && !image.m_mipLevels.empty();

    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, storedMips ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, m_wrap ? GL_REPEAT : GL_CLAMP);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, m_wrap ? GL_REPEAT : GL_CLAMP);
    if (storedMips) {
        // A chain cut short by the end of its file ends at the last level read.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, static_cast<GLint>(image.m_mipLevels.size()));
    }

    if (image.empty()) uploadPlaceholder();
    else if (image.m_compressed) uploadCompressed(image, format);
    else uploadPixels(image, format);

    m_glName = name;
    m_uploaded = true;
    // The new object is bound now; the cache must say so, or the next bind of
    // the texture that was bound before would be skipped.
    g_lastBound = name;
}

void CTexture::uploadCompressed(const CImage& image, unsigned format) {
    PFNGLCOMPRESSEDTEXIMAGE2DARBPROC compressedTexImage2D = nullptr;
    GlExtensions::resolveInto(compressedTexImage2D, "glCompressedTexImage2DARB");
    if (!compressedTexImage2D) {
        logMessage("No compressed texture upload for \"%s\"", m_name.c_str());
        uploadPlaceholder();
        return;
    }
    compressedTexImage2D(GL_TEXTURE_2D, 0, format, image.m_width, image.m_height, 0, image.m_byteSize,
                         image.m_pixels.data());
    if (!m_mipmapped) return;
    GLint level = 1;
    for (const CImageSurface& surface : image.m_mipLevels) {
        compressedTexImage2D(GL_TEXTURE_2D, level++, format, surface.width, surface.height, 0, surface.byteSize,
                             surface.data.data());
    }
}

void CTexture::uploadPixels(const CImage& image, unsigned format) {
    const GLint internalFormat = g_desktopBitsPerPixel == 32 ? GL_RGBA : GL_RGBA16;
    glPixelStorei(GL_UNPACK_ALIGNMENT, image.m_rowAlignment);
    // A picture without stored levels keeps the GL_LINEAR minifying filter,
    // which samples level 0 alone: building a mipmap chain for it cost time
    // and a third more texture memory and was never seen.
    glTexImage2D(GL_TEXTURE_2D, 0, internalFormat, image.m_width, image.m_height, 0, format, GL_UNSIGNED_BYTE,
                 image.m_pixels.data());
    if (m_mipmapped && !image.m_mipLevels.empty()) {
        // Stored levels are packed rows.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        GLint level = 1;
        for (const CImageSurface& surface : image.m_mipLevels) {
            glTexImage2D(GL_TEXTURE_2D, level++, internalFormat, surface.width, surface.height, 0, format,
                         GL_UNSIGNED_BYTE, surface.data.data());
        }
    }
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
}

// Every texture object is made without const; a size query on a texture
// waiting for its first use only fills in what the upload would have.
void CTexture::ensureUploaded() const {
    if (!m_uploaded) const_cast<CTexture*>(this)->upload();
}

void CTexture::release() {
    if (m_glName == 0) return;
    glDeleteTextures(1, &m_glName);
    if (g_lastBound == m_glName) g_lastBound = 0;
    m_glName = 0;
}

void CTexture::unload() {
    release();
    m_uploaded = false;
}

void CTexture::bind() {
    ensureUploaded();
    if (m_glName != g_lastBound) glBindTexture(GL_TEXTURE_2D, m_glName);
    g_lastBound = m_glName;
}

void CTexture::drawAt(float x, float y, float z) const {
    ensureUploaded();
    const float w = static_cast<float>(m_width);
    const float h = static_cast<float>(m_height);
    glBegin(GL_TRIANGLE_STRIP);
    glTexCoord2f(0.0f, 1.0f);
    glVertex3f(x, y, z);
    glTexCoord2f(0.0f, 0.0f);
    glVertex3f(x, y + h, z);
    glTexCoord2f(1.0f, 1.0f);
    glVertex3f(x + w, y, z);
    glTexCoord2f(1.0f, 0.0f);
    glVertex3f(x + w, y + h, z);
    glEnd();
}

void CTexture::releaseAll() {
    for (CTexture* texture : g_textures) {
        if (texture->m_glName != 0) glDeleteTextures(1, &texture->m_glName);
        texture->m_glName = 0;
    }
    g_lastBound = 0;
}

// Textures still waiting for their first use stay waiting.
void CTexture::reloadAll() {
    for (CTexture* texture : g_textures) {
        if (texture->m_uploaded) texture->upload();
    }
    g_lastBound = 0;
}

unsigned CTexture::lastBound() { return g_lastBound; }

const std::deque<CTexture*>& CTexture::textureList() { return g_textures; }

void CTexture::setDesktopBitsPerPixel(int bitsPerPixel) { g_desktopBitsPerPixel = bitsPerPixel; }

std::unique_ptr<CTexture> loadTexture(CResourcePack* pack, const std::string& name, bool wrap, bool mipmapped) {
    auto texture = std::make_unique<CTexture>(pack, name, wrap, mipmapped);
    texture->upload();
    return texture;
}

std::unique_ptr<CTexture> textureOnFirstUse(CResourcePack* pack, const std::string& name, bool wrap,
                                            bool mipmapped) {
    return std::make_unique<CTexture>(pack, name, wrap, mipmapped);
}
