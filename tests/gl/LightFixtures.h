// Lights for GL tests: a fire program whose every uniform is active, light blocks, and a light
// that shows its program.
#pragma once

#include "app/TransformBlock.h"
#include "renderer/drawables/Light.h"
#include "tests/gl/ProgramFolder.h"

// "fireShader" stage files that use time, farPlane, fireType, fireColor, mv, p and
// inverseViewNoTrans, drawing the quad in fireColor.
void writeFireProgram(const ProgramFolder& folder);

TransformBlock lightBlock(const Matrix& model, const Matrix& view, const Matrix& projection);

// Lights stay registered in the process-wide lists and the clock, so they are never destroyed.
class ProbedLight : public Light {
public:
    using Light::Light;
    GLuint program() { return shader().program(); }
};

ProbedLight* newLight(ViewBroadcaster* broadcaster, TransformBlock block, int type, int mode = 0,
    Vector4 colour = Vector4(1, 1, 1, 1), bool castsShadow = false);
