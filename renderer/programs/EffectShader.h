// The program of an effect quad: fire and dim-fire billboards of the point lights, the water.
#pragma once

#include <string>

#include "renderer/programs/Shader.h"

class Effect;

// Two triangles covering [-1, 1] x [-1, 1] at z = 0; also the lighting pass's quad.
extern const float EFFECT_QUAD[18];

class EffectShader : public Shader {
public:
    explicit EffectShader(std::string name);

    // Fire modes read the effect as a Light, the water mode as the Water.
    virtual void draw(Effect& effect, float seconds);

private:
    GLint timeLocation_ = -1;
    GLint lightPosLocation_ = -1;
    GLint mvLocation_ = -1;
    GLint pLocation_ = -1;
    GLint inverseViewNoTransLocation_ = -1;
    GLint fireTypeLocation_ = -1;
    GLint farPlaneLocation_ = -1;
    GLint noiseTextureLocation_ = -1;
    GLuint vertexArray_ = 0;
    GLuint vertexBuffer_ = 0;
    GLint normalLocation_ = -1;
    GLint fireColorLocation_ = -1;
    GLint noiseNeighboursLocation_ = -1;
};
