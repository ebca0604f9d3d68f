// The deferred renderer's off-screen target: diffuse, normal and position textures and a depth
// buffer of 1920 x 1080.
#pragma once

#include <cstddef>
#include <vector>

#include "app/ShowSize.h"
#include "platform/gl/GlLoader.h"

constexpr int GBUFFER_WIDTH = SHOW_WIDTH;
constexpr int GBUFFER_HEIGHT = SHOW_HEIGHT;

class GBuffer {
public:
    explicit GBuffer(int count);

    // The storage a G-buffer of count textures takes, its depth buffer included.
    static std::size_t bytes(int count);

    GLuint framebuffer() const { return framebuffer_; }
    // Diffuse, normal, position, in attachment order.
    std::vector<GLuint> textures() const { return textures_; }
    // The depth renderbuffer: 1.0 (the clear) wherever no geometry was drawn.
    GLuint depthBuffer() const { return depthBuffer_; }

private:
    GLuint framebuffer_ = 0;
    std::vector<GLuint> textures_;
    GLuint depthBuffer_ = 0;
};
