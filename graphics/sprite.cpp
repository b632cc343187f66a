/*
 * Keeps the animation clock and draws the quad for the sprite classes built on it. update and
 * setFrame keep m_frame and m_timeMs in step, the time being counted from the start of the current
 * pass. A derived load fills in the counts and the frame size, and a derived draw binds the
 * picture before it calls drawQuad.
 */
#include "graphics/sprite.h"

#include <GL/gl.h>

#include "files/resource_pack.h"

CSprite::CSprite(CResourcePack* pack, std::string name) : m_name(std::move(name)), m_pack(pack) {}

void CSprite::copyFrom(const CSprite& other) {
    m_position = other.m_position;
    m_orientation = other.m_orientation;
    m_groups = other.m_groups;
    m_frames = other.m_frames;
    m_frameWidth = other.m_frameWidth;
    m_frameHeight = other.m_frameHeight;
    m_frame = other.m_frame;
    m_group = other.m_group;
    m_visible = other.m_visible;
    m_blend = other.m_blend;
    m_upright = other.m_upright;
    m_timeMs = other.m_timeMs;
    m_frameDurationMs = other.m_frameDurationMs;
    // The copy only borrows pictures, whatever the other sprite owns.
    m_ownsPictures = false;
}

// The animation always loops; one update never takes off more than one pass.
void CSprite::update(float elapsedMs) {
    m_timeMs += elapsedMs;
    // At the default duration of about 333 ms, a time of 700 gives frame 2.
    m_frame = static_cast<int>(m_timeMs / m_frameDurationMs);
    if (m_frame >= m_frames) {
        m_frame = 0;
        // Taking off one pass rather than zeroing keeps the surplus: with 3 frames at the default
        // duration, 1100 ms becomes about 100.
        m_timeMs -= static_cast<float>(m_frames) * m_frameDurationMs;
    }
}

void CSprite::setGroup(int group) { m_group = group < m_groups ? group : 0; }

bool CSprite::loadFile() {
    if (!m_pack) return false;
    const CFileBlock file = m_pack->getFile(m_name);
    return load(m_pack, file.bytes(), file.size());
}

void CSprite::setFps(float framesPerSecond) {
    constexpr float kMinimumFps = 0.001f;
    // The floor keeps the duration finite and positive, as update divides by it; 0 frames per
    // second becomes 1,000,000 ms per frame.
    if (framesPerSecond < kMinimumFps) framesPerSecond = kMinimumFps;
    m_frameDurationMs = 1000.0f / framesPerSecond;
}

void CSprite::setFrame(int frame) {
    if (frame < m_frames) {
        m_frame = frame;
        // The clock moves along with the frame; otherwise the next update would work out the frame
        // from the old time and undo the jump.
        m_timeMs = static_cast<float>(frame) * m_frameDurationMs;
    } else {
        m_frame = 0;
        m_timeMs = 0.0f;
    }
}

void CSprite::setFrameSize(float width, float height) {
    m_frameWidth = width;
    m_frameHeight = height;
}

void CSprite::becomeEmpty() {
    m_groups = 0;
    m_frames = 0;
    m_frame = 0;
    m_group = 0;
    m_timeMs = 0.0f;
    m_frameWidth = 0.0f;
    m_frameHeight = 0.0f;
}

// x to the right and y downwards around the origin; with upright clear the
// texture is mirrored vertically (pictures are stored bottom row first).
void CSprite::drawQuad(const TexRect& cell, Blending blending) const {
    if (blending != Blending::Off) {
        glBlendFunc(GL_SRC_ALPHA, blending == Blending::Additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
        glEnable(GL_BLEND);
        // The alpha test could discard faint pixels before they are blended. It is not switched on
        // again afterwards.
        glDisable(GL_ALPHA_TEST);
    }
    glEnable(GL_TEXTURE_2D);
    const float halfW = m_frameWidth / 2.0f;
    const float halfH = m_frameHeight / 2.0f;
    const float tTop = m_upright ? cell.t1 : cell.t0;
    const float tBottom = m_upright ? cell.t0 : cell.t1;
    // The strip runs right, left, right, left from the top edge to the bottom one; in another
    // order its two triangles would not fill the rectangle.
    glBegin(GL_TRIANGLE_STRIP);
    glTexCoord2f(cell.s1, tTop);
    glVertex3f(halfW, -halfH, 0.0f);
    glTexCoord2f(cell.s0, tTop);
    glVertex3f(-halfW, -halfH, 0.0f);
    glTexCoord2f(cell.s1, tBottom);
    glVertex3f(halfW, halfH, 0.0f);
    glTexCoord2f(cell.s0, tBottom);
    glVertex3f(-halfW, halfH, 0.0f);
    glEnd();
    // Texturing is off on return, whatever it was before, so later textured drawing has to enable
    // it again.
    glDisable(GL_TEXTURE_2D);
    if (blending != Blending::Off) glDisable(GL_BLEND);
}
