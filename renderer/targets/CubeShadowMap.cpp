#include "renderer/targets/CubeShadowMap.h"

#include "renderer/targets/WindowViewport.h"

namespace {

constexpr int FACE_COUNT = 6;
// The unsized depth format is held in 32 bits (a software rasteriser's 24-bit depth with its
// padding); the colour one is 8 bits a channel.
constexpr std::size_t DEPTH_TEXEL_BYTES = 4;
constexpr std::size_t COLOUR_TEXEL_BYTES = 4;

} // namespace

std::size_t CubeShadowMap::bytes(int width, int height, bool depth)
{
    return FACE_COUNT * static_cast<std::size_t>(width) * static_cast<std::size_t>(height) *
           (depth ? DEPTH_TEXEL_BYTES : COLOUR_TEXEL_BYTES);
}

CubeShadowMap::CubeShadowMap(int width, int height, bool depth) : width_(width), height_(height), depth_(depth)
{
    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_CUBE_MAP, texture_);
    const GLint internalFormat = depth_ ? GL_DEPTH_COMPONENT : GL_RGBA;
    const GLenum format = depth_ ? GL_DEPTH_COMPONENT : GL_RGBA;
    const GLenum type = depth_ ? GL_FLOAT : GL_UNSIGNED_BYTE;
    for (int i = 0; i < FACE_COUNT; ++i) {
        glTexImage2D(GL_TEXTURE_CUBE_MAP_POSITIVE_X + i, 0, internalFormat, width_, height_, 0, format, type, nullptr);
    }
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_R, GL_CLAMP_TO_EDGE);

    glGenFramebuffers(1, &framebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    if (depth_) {
        glFramebufferTexture(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, texture_, 0);
        glDrawBuffer(GL_NONE);
        glReadBuffer(GL_NONE);
    } else {
        glFramebufferTexture(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, texture_, 0);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glBindTexture(GL_TEXTURE_CUBE_MAP, 0);

    // Binds refill the list in place, so the frames after the first allocate nothing here.
    faceMatrices_.reserve(FACE_COUNT);
}

void CubeShadowMap::bind(const TransformBlock& lightBlock)
{
    glViewport(0, 0, width_, height_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    const GLenum drawBuffer = depth_ ? GL_NONE : GL_COLOR_ATTACHMENT0;
    glClear(depth_ ? GL_DEPTH_BUFFER_BIT : GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glDrawBuffers(1, &drawBuffer);

    faceMatrices_.clear();
    const Matrix model = lightBlock.modelCopy();
    const Matrix toLight = Matrix::inverseTranslation(model.at(0, 3), model.at(1, 3), model.at(2, 3));
    const Matrix projection = lightBlock.projectionCopy();
    // Each face looks along its axis with the up direction OpenGL's cube lookup expects; the
    // products run left to right, P x first x second x T (an identity second is exact).
    const Matrix identity;
    const Matrix upsideDown = Matrix::rotationZ(180.0f);
    const Matrix faceTurns[FACE_COUNT][2] = {
        {upsideDown, Matrix::rotationY(90.0f)},
        {upsideDown, Matrix::rotationY(-90.0f)},
        {Matrix::rotationX(-90.0f), identity},
        {Matrix::rotationX(90.0f), identity},
        {upsideDown, Matrix::rotationY(180.0f)},
        {upsideDown, identity},
    };
    for (const auto& turn : faceTurns) {
        faceMatrices_.push_back(projection.multiply(turn[0]).multiply(turn[1]).multiply(toLight));
    }
}

void CubeShadowMap::unbind()
{
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, WINDOW_VIEWPORT_WIDTH, WINDOW_VIEWPORT_HEIGHT);
}
