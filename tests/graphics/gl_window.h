// A real window with an OpenGL 1.1 context for the graphics tests, set up like
// the game's 2D drawing: an 800 by 600 surface, y growing downwards. The
// context can be thrown away and made again, as a full-screen switch does.
#pragma once

#include <GL/gl.h>
#include <SDL.h>

#include <array>
#include <cstddef>
#include <vector>

#include "graphics/gl_extensions.h"

class GlWindow {
public:
    static constexpr int kWidth = 800;
    static constexpr int kHeight = 600;

    GlWindow() {
        if (SDL_Init(SDL_INIT_VIDEO) != 0) return;
        SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 5);
        SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 6);
        SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 5);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 16);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        m_window = SDL_CreateWindow("graphics test", 0, 0, kWidth, kHeight, SDL_WINDOW_OPENGL);
        if (m_window) createContext();
        GlExtensions::setProcResolver(SDL_GL_GetProcAddress);
    }
    ~GlWindow() {
        destroyContext();
        if (m_window) SDL_DestroyWindow(m_window);
        SDL_Quit();
    }
    GlWindow(const GlWindow&) = delete;
    GlWindow& operator=(const GlWindow&) = delete;

    bool ok() const { return m_window && m_context; }

    bool createContext() {
        m_context = SDL_GL_CreateContext(m_window);
        if (!m_context) return false;
        SDL_GL_MakeCurrent(m_window, m_context);
        setup2D();
        return true;
    }
    void destroyContext() {
        if (m_context) SDL_GL_DeleteContext(m_context);
        m_context = nullptr;
    }

    void setup2D() {
        glViewport(0, 0, kWidth, kHeight);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(0, kWidth, kHeight, 0, -1, 1);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
    }

    void clear(float r = 0, float g = 0, float b = 0) {
        glClearColor(r, g, b, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glColor4f(1, 1, 1, 1);
    }

    // The colour at a logical pixel of the back buffer (rows come bottom-up).
    std::array<int, 3> pixel(int x, int y) const {
        unsigned char rgba[4] = {};
        glReadBuffer(GL_BACK);
        glReadPixels(x, kHeight - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
        return {rgba[0], rgba[1], rgba[2]};
    }

    // The whole back buffer as RGBA, bottom row first.
    static std::vector<unsigned char> backBuffer() {
        std::vector<unsigned char> rgba(static_cast<size_t>(kWidth) * kHeight * 4);
        glReadBuffer(GL_BACK);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        return rgba;
    }

    void swap() { SDL_GL_SwapWindow(m_window); }
    SDL_Window* window() const { return m_window; }

private:
    SDL_Window* m_window = nullptr;
    SDL_GLContext m_context = nullptr;
};
