// The lighting program: a full-screen quad that lights the G-buffer with the directional and
// point shadow maps, the point lights, the two sky boxes and the blurred occlusion.
#pragma once

#include <string>
#include <vector>

#include "renderer/programs/DeferredInputs.h"
#include "renderer/programs/Shader.h"

class DirectionalShadows;
class GBuffer;
class Light;
class PointShadows;
class SsaoPass;
class Texture;
class ViewManager;

// (u, v) of the six EFFECT_QUAD corners, in the same order.
extern const float FULL_SCREEN_UVS[12];

class DeferredShader : public Shader {
public:
    // Also builds the quad's depth and sky programs (this program's vertex stage with the fragment
    // stages "deferredDepthShader" and "deferredSkyShader") and loads the day and night sky boxes
    // through the texture cache.
    explicit DeferredShader(std::string name);

    // Into whatever frame buffer is bound, whose depth must have been cleared to 1.0 (see
    // LightingQuads.h); lights[0] and lights[1] are the directional lights. Units 0 to 7 keep
    // their textures afterwards.
    void draw(DirectionalShadows& directional, const std::vector<Light*>& lights, ViewManager& camera,
        GBuffer& gBuffer, PointShadows& pointShadows, SsaoPass& ssao);

    // The quad's depth pre-pass and sky programs, which receive the same inputs.
    GLuint depthProgram() const { return depth_.program(); }
    GLuint skyProgram() const { return sky_.program(); }

private:
    void bindTextures(DirectionalShadows& directional, GBuffer& gBuffer, PointShadows& pointShadows, SsaoPass& ssao);

    Shader depth_;
    Shader sky_;
    GLuint positionBuffer_ = 0;
    GLuint uvBuffer_ = 0;
    // Looked up and never set: a program that samples it reads unit 0.
    GLint environmentMapTextureLocation_ = -1;
    // This program's, the depth program's and the sky program's.
    DeferredInputs inputs_;
    DeferredInputs depthInputs_;
    DeferredInputs skyInputs_;
    Texture* skyboxDay_ = nullptr;
    Texture* skyboxNight_ = nullptr;
    GLuint vertexArray_ = 0;
};
