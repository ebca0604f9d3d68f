// The water plane: its height and half size, shared by the water quad's placement and the terrain
// program, which leaves out the ground that the water hides.
#pragma once

constexpr float WATER_LEVEL = 0.2f;
// The square reaches this far from the origin along x and z.
constexpr float WATER_HALF_SIZE = 100.0f;
