// A picture uploaded as one OpenGL texture object. Every live texture is in
// one list, in construction order, so that all of them can be dropped before
// the rendering context goes away and uploaded again into the new one; owners
// keep their pointers across the switch, only the GL name inside changes.
//
// A texture made with textureOnFirstUse is read, decoded and uploaded only
// when it is first bound, drawn or asked its size: pictures that a run never
// shows (most windows' backgrounds, the help's demonstrations) then cost
// neither start-up time nor memory.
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
    // Uploads now unless the texture has been uploaded before.
    void ensureUploaded() const;
    // True once the picture has been read and uploaded at least once.
    bool isUploaded() const { return m_uploaded; }
    // Deletes the texture object; size and name stay.
    void release();
    // Deletes the texture object and lets the picture go: the next use reads,
    // decodes and uploads it again, as a first use does.
    void unload();
    // Binds to the 2D target unless this texture is bound already; a texture
    // waiting for its first use is uploaded first.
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
    // 0 while the texture waits for its first use or after a release.
    unsigned glName() const { return m_glName; }
    // The size and channels ask for the picture: a waiting texture is
    // uploaded first.
    int width() const {
        ensureUploaded();
        return m_width;
    }
    int height() const {
        ensureUploaded();
        return m_height;
    }
    int components() const {
        ensureUploaded();
        return m_components;
    }

private:
    void uploadPixels(const CImage& image, unsigned format);
    void uploadCompressed(const CImage& image, unsigned format);

    CResourcePack* m_pack;
    std::string m_name;
    bool m_wrap;
    bool m_mipmapped;
    bool m_uploaded = false;
    unsigned m_glName = 0;
    int m_width = 0;
    int m_height = 0;
    int m_components = 0;
};

// Constructs and uploads a texture; the caller owns it.
std::unique_ptr<CTexture> loadTexture(CResourcePack* pack, const std::string& name, bool wrap, bool mipmapped);
// Constructs a texture that reads and uploads its picture on its first use
// (bind, drawing or a size query); the pack must outlive it.
std::unique_ptr<CTexture> textureOnFirstUse(CResourcePack* pack, const std::string& name, bool wrap,
                                            bool mipmapped);
