// An animated picture drawn as one quad centred on the current drawing origin.
// Its pictures form groups (one animation each) of frames. Shared art is
// loaded once as a prototype that owns its pictures; every object on screen
// holds a copy that shares them but animates on its own.
#pragma once

#include <cstddef>
#include <string>

#include "app/core/vec4.h"

class CResourcePack;

class CSprite {
public:
    static constexpr float kDefaultFrameDurationMs = 1000.0f / 3.0f;

    CSprite() = default;
    CSprite(CResourcePack* pack, std::string name);
    CSprite(const CSprite&) = delete;
    CSprite& operator=(const CSprite&) = delete;

    // Animation state, size and flags; never the name, pack or pictures.
    virtual void copyFrom(const CSprite& other);
    virtual ~CSprite() = default;
    virtual bool load(CResourcePack* pack, const unsigned char* bytes, size_t length) = 0;
    virtual void release() = 0;
    virtual void draw() = 0;
    virtual void drawAdditive() {}
    virtual void update(float elapsedMs);
    virtual void setGroup(int group);
    // copyFrom, then shares the other's pictures without owning them.
    virtual void copyWithPictures(const CSprite& other) = 0;

    // Reads the description file named at construction through the pack.
    bool loadFile();

    void setFps(float framesPerSecond);
    void setFrame(int frame);
    void setFrameSize(float width, float height);
    void setBlend(bool blend) { m_blend = blend; }

    const std::string& name() const { return m_name; }
    int groups() const { return m_groups; }
    int frames() const { return m_frames; }
    int frame() const { return m_frame; }
    int group() const { return m_group; }
    float frameWidth() const { return m_frameWidth; }
    float frameHeight() const { return m_frameHeight; }
    float time() const { return m_timeMs; }
    float frameDuration() const { return m_frameDurationMs; }
    bool blend() const { return m_blend; }
    bool ownsPictures() const { return m_ownsPictures; }

    // Set directly by the sprite's users; the sprite copies them along.
    Vec4 m_position;
    Vec4 m_orientation;
    bool m_visible = true;
    bool m_upright = false;

protected:
    struct TexRect {
        float s0, s1, t0, t1;
    };
    enum class Blending { Off, Alpha, Additive };
    // Binds nothing: the caller has bound the picture for the current frame.
    void drawQuad(const TexRect& cell, Blending blending) const;
    // Forgets groups and frames: nothing is drawn until a good load.
    void becomeEmpty();

    std::string m_name;
    CResourcePack* m_pack = nullptr;
    int m_groups = 0;
    int m_frames = 0;
    float m_frameWidth = 0.0f;
    float m_frameHeight = 0.0f;
    int m_frame = 0;
    int m_group = 0;
    bool m_ownsPictures = false;
    bool m_blend = false;
    float m_timeMs = 0.0f;
    float m_frameDurationMs = kDefaultFrameDurationMs;
};
