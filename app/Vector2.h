// Texture coordinate pair.
#pragma once

struct Vector2 {
    Vector2(float u_, float v_) : u(u_), v(v_) {}
    float u;
    float v;
};
