// The six faces of a sky-box cube map, their files, and the world direction of a face texel.
#pragma once

#include <array>

#include "model/src/texture/CubeFaceFiles.h"
#include "tools/assetgen/Vec3.h"

enum class CubeFace { PositiveX, NegativeX, PositiveY, NegativeY, PositiveZ, NegativeZ };

struct CubeFaceFile {
    CubeFace face;
    const char* fileName;
};

// In the order in which the show uploads them to GL_TEXTURE_CUBE_MAP_POSITIVE_X + i.
constexpr std::array<CubeFaceFile, CUBE_FACE_COUNT> CUBE_FACE_FILES{{
    {CubeFace::PositiveX, CUBE_FACE_FILE_NAMES[0]},
    {CubeFace::NegativeX, CUBE_FACE_FILE_NAMES[1]},
    {CubeFace::PositiveY, CUBE_FACE_FILE_NAMES[2]},
    {CubeFace::NegativeY, CUBE_FACE_FILE_NAMES[3]},
    {CubeFace::PositiveZ, CUBE_FACE_FILE_NAMES[4]},
    {CubeFace::NegativeZ, CUBE_FACE_FILE_NAMES[5]},
}};

// The unit direction that OpenGL's cube-map lookup sends to texture coordinate (s, t) of the
// face: s runs along a row, t across rows from the first uploaded row (t = 0) to the last.
Vec3 cubeFaceDirection(CubeFace face, float s, float t);
