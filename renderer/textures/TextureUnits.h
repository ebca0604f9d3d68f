// The texture and image units of every program, in one place; the programs receive them as the
// values of their sampler uniforms.
#pragma once

#include "platform/gl/GlLoader.h"

struct DeferredUnits {
    static constexpr GLint DIFFUSE = 0;
    static constexpr GLint NORMAL = 1;
    static constexpr GLint POSITION = 2;
    static constexpr GLint CAMERA_DEPTH = 3;
    static constexpr GLint MAP_DEPTH = 4;
    static constexpr GLint POINT_DEPTH = 5;
    static constexpr GLint SKYBOX_DAY = 6;
    static constexpr GLint SKYBOX_NIGHT = 7;
    static constexpr GLint SSAO = 8;
};

struct ForwardUnits {
    static constexpr GLint TEXTURE_MAP = 0;
    static constexpr GLint CAMERA_DEPTH = 1;
    static constexpr GLint MAP_DEPTH = 2;
    static constexpr GLint POINT_DEPTH = 3;
};

// The geometry program: the entry's texture on 0, ground or set layers on the next four.
struct GeometryUnits {
    static constexpr GLint TEXTURE_MAP = 0;
    static constexpr GLint FIRST_LAYER = 1;
    static constexpr GLint ALPHA = 5;
};

struct OcclusionUnits {
    static constexpr GLint POSITION = 0;
    static constexpr GLint NORMAL = 1;
    static constexpr GLint NOISE = 2;
};

struct BlurUnits {
    static constexpr GLint SOURCE = 0;
    static constexpr GLuint OUTPUT_IMAGE = 1;
};

struct EffectUnits {
    static constexpr GLint NOISE = 0;
    static constexpr GLint NOISE_NEIGHBOURS = 1;
};
