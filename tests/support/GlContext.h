// One hidden window with a current OpenGL 4.3 core context, for tests that need real GL.
#pragma once

#include <gtest/gtest.h>

#include "platform/gl/GlLoader.h"

struct GLFWwindow;

class GlEnvironment : public ::testing::Environment {
public:
    void SetUp() override;

private:
    GLFWwindow* window_ = nullptr;
};

// Reads back an RGBA8 pixel of the bound read frame buffer.
struct Rgba {
    unsigned char r, g, b, a;
};
Rgba readPixel(int x, int y);
