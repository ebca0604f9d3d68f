// The single-channel 1920 x 1080 textures that hold ambient occlusion, raw and blurred.
#pragma once

#include <cstddef>

#include "platform/gl/GlLoader.h"

// GL_R8 storage, nearest filtering, default wrap modes; leaves GL_TEXTURE_2D unbound. The sized
// format is asked for explicitly because the blur writes through an image unit declared GL_R8.
GLuint createOcclusionTexture();
// The storage each of them takes.
std::size_t occlusionTextureBytes();
