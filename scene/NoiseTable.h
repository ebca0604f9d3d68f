// The fixed table behind every landscape height: 128 x 128 values in (0, 1), element (r, c)
// at r * 128 + c.
#pragma once

#include <array>

constexpr int NOISE_SIZE = 128;
constexpr int NOISE_TABLE_LENGTH = NOISE_SIZE * NOISE_SIZE;

// The stored values (generated once by tools/noisetable/generate.py).
extern const float NOISE_TABLE_DATA[NOISE_TABLE_LENGTH];

// The table the landscape reads: a copy of NOISE_TABLE_DATA made before main.
extern const std::array<float, NOISE_TABLE_LENGTH> NOISE_TABLE;
