// Inverse of OpenGL's cube-map face selection: per face, its major axis and how s and t run.
#include "tools/assetgen/CubeFaces.h"

Vec3 cubeFaceDirection(CubeFace face, float s, float t)
{
    const float sc = 2.0f * s - 1.0f;
    const float tc = 2.0f * t - 1.0f;
    Vec3 direction;
    switch (face) {
    case CubeFace::PositiveX: direction = {1.0f, -tc, -sc}; break;
    case CubeFace::NegativeX: direction = {-1.0f, -tc, sc}; break;
    case CubeFace::PositiveY: direction = {sc, 1.0f, tc}; break;
    case CubeFace::NegativeY: direction = {sc, -1.0f, -tc}; break;
    case CubeFace::PositiveZ: direction = {sc, -tc, 1.0f}; break;
    case CubeFace::NegativeZ: direction = {-sc, -tc, -1.0f}; break;
    }
    return direction.normalized();
}
