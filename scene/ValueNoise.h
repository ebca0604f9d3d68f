// Value noise over a 128 x 128 table and its fractal sum, in single precision step by step.
#pragma once

// (1 - t) * a + t * b, each product and the sum rounded to float.
float interpolate(float t, float b, float a);

// Blends the four corners of a cell: c11 at (1, 1) weights, c00 at (0, 0).
float bilinear(float fx, float fy, float c11, float c10, float c01, float c00);

// Reads the cell below the truncated point, so an integer point returns the value one row and
// one column before it; coordinates wrap every 128 units, negative ones included. x and y must
// be finite and below 2^63 in size.
float valueNoise(const float* table, float x, float y);

// Sums octaves + 1 samples at scales 2^octaves .. 1, weighted by their scale, over
// 2^(octaves + 1). octaves lies in 0 .. 63.
float turbulence(const float* table, float x, float y, int octaves);
