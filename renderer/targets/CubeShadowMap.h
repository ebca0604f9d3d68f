// A six-face cube texture with a layered frame buffer, and the face view-projection matrices of
// the point light it was last bound for.
#pragma once

#include <cstddef>
#include <vector>

#include "app/Matrix.h"
#include "app/TransformBlock.h"
#include "platform/gl/GlLoader.h"

class CubeShadowMap {
public:
    CubeShadowMap(int width, int height, bool depth);

    // The storage a cube of this face size and mode takes.
    static std::size_t bytes(int width, int height, bool depth);

    // Makes the cube the target, clears it and computes the six face matrices from the block's
    // model translation and projection.
    void bind(const TransformBlock& lightBlock);
    // Default frame buffer and the fixed window viewport.
    void unbind();

    // +X, -X, +Y, -Y, +Z, -Z.
    const std::vector<Matrix>& faceMatrices() const { return faceMatrices_; }
    GLuint texture() const { return texture_; }
    GLuint framebuffer() const { return framebuffer_; }
    int width() const { return width_; }
    int height() const { return height_; }

private:
    GLuint texture_ = 0;
    GLuint framebuffer_ = 0;
    int width_;
    int height_;
    bool depth_;
    std::vector<Matrix> faceMatrices_;
};
