// A 2D depth texture with a frame buffer around it, for a directional light's depth.
#pragma once

#include <cstddef>

#include "platform/gl/GlLoader.h"

class ShadowMap {
public:
    ShadowMap(int width, int height);

    // The storage a map of this size takes.
    static std::size_t bytes(int width, int height);

    GLuint framebuffer() const { return framebuffer_; }
    GLuint texture() const { return texture_; }
    int width() const { return width_; }
    int height() const { return height_; }

private:
    GLuint framebuffer_ = 0;
    GLuint texture_ = 0;
    int width_;
    int height_;
};
