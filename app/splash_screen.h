// CSplashScreen: the picture shown while the program loads its resources. It
// is drawn once at start-up and taken off the stack before the loop runs, so
// it has no children and never sees input.
#pragma once

#include <memory>

#include "app/screen.h"

class CTexture;

class CSplashScreen : public CScreen {
public:
    static constexpr const char* kPictureFile = "mui/bgs/intro.jpg";

    CSplashScreen();
    ~CSplashScreen() override;

    void activate() override;
    void draw() override;

private:
    std::unique_ptr<CTexture> m_picture;
};
