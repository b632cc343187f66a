// A picture uploaded as one OpenGL texture object. Every live texture is in
// one list, in construction order, so that all of them can be dropped before
// the rendering context goes away and uploaded again into the new one; owners
// keep their pointers across the switch, only the GL name inside changes.
#pragma once

#include <deque>
#include <memory>
#include <string>

class CResourcePack;
class CImage;

class CTexture {
public:
    // Joins the texture list; nothing is uploaded yet.
    CTexture(CResourcePack* pack, std::string name, bool wrap, bool mipmapped);
    virtual ~CTexture();
    CTexture(const CTexture&) = delete;
    CTexture& operator=(const CTexture&) = delete;

    // Reads and decodes the file again and creates the texture object.
    void upload();
    // Deletes the texture object; size and name stay.
    void release();
    // Binds to the 2D target unless this texture is bound already.
    void bind();
    // The whole picture at its own pixel size, top-left corner at (x, y). The
    // caller binds and enables texturing and blending.
    void drawAt(float x, float y, float z) const;

    // Before the rendering context is destroyed / right after a new one exists;
    // the texture list registers both with the graphics context listeners.
    static void releaseAll();
    static void reloadAll();

    static unsigned lastBound();
    static const std::deque<CTexture*>& textureList();
    // Textures are stored with 8 bits per channel on a 32-bit desktop and as
    // RGBA16 otherwise; the platform layer reports the desktop depth at start.
    static void setDesktopBitsPerPixel(int bitsPerPixel);

    const std::string& name() const { return m_name; }
    bool wrap() const { return m_wrap; }
    bool mipmapped() const { return m_mipmapped; }
    unsigned glName() const { return m_glName; }
    int width() const { return m_width; }
    int height() const { return m_height; }
    int components() const { return m_components; }

private:
    void uploadPixels(const CImage& image, unsigned format);
    void uploadCompressed(const CImage& image, unsigned format);

    CResourcePack* m_pack;
    std::string m_name;
    bool m_wrap;
    bool m_mipmapped;
    unsigned m_glName = 0;
    int m_width = 0;
    int m_height = 0;
    int m_components = 0;
};

// Constructs and uploads a texture; the caller owns it.
std::unique_ptr<CTexture> loadTexture(CResourcePack* pack, const std::string& name, bool wrap, bool mipmapped);
