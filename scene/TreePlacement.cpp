#include "scene/TreePlacement.h"

#include "scene/Terrain.h"

namespace {

constexpr float CANDIDATE_STEP = 1.2f;
// The window is compared in double: 1.6 is the double nearest it, not the float.
constexpr double LOWEST_HEIGHT = 0.25;
constexpr double HIGHEST_HEIGHT = 1.6;

} // namespace

std::vector<Vector4> treePositions()
{
    std::vector<Vector4> kept;
    for (float x = GROUND_START; x <= GROUND_END_X; x += CANDIDATE_STEP) {
        for (float z = GROUND_START; z <= GROUND_END_Z; z += CANDIDATE_STEP) {
            const float h = groundHeight(x, z);
            if (isTreeHeight(h)) {
                kept.emplace_back(x - 87.0f, h, z - 95.0f, 0.0f);
            }
        }
    }
    return kept;
}

bool isTreeHeight(float height)
{
    const double wide = height;
    return wide > LOWEST_HEIGHT && wide < HIGHEST_HEIGHT;
}
