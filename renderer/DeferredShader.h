// The lighting program: one full-screen quad that lights the G-buffer with the directional and
// point shadow maps, the point lights, the two sky boxes and the blurred occlusion.
#pragma once

#include <string>
#include <vector>

#include "renderer/LightingUniforms.h"
#include "renderer/Shader.h"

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
    // Also loads the day and night sky boxes through the texture cache.
    explicit DeferredShader(std::string name);

    // Into whatever frame buffer is bound; lights[0] and lights[1] are the directional lights.
    // Units 0 to 7 keep their textures afterwards.
    void draw(DirectionalShadows& directional, const std::vector<Light*>& lights, ViewManager& camera,
        GBuffer& gBuffer, PointShadows& pointShadows, SsaoPass& ssao);

private:
    void bindTextures(DirectionalShadows& directional, GBuffer& gBuffer, PointShadows& pointShadows, SsaoPass& ssao);

    GLint normalTextureLocation_ = -1;
    GLint diffuseTextureLocation_ = -1;
    GLint positionTextureLocation_ = -1;
    GLint cameraDepthTextureLocation_ = -1;
    GLint mapDepthTextureLocation_ = -1;
    GLuint positionBuffer_ = 0;
    GLuint uvBuffer_ = 0;
    GLint depthMapLocation_ = -1;
    GLint ssaoTextureLocation_ = -1;
    // Looked up and never set: a program that samples it reads unit 0.
    GLint environmentMapTextureLocation_ = -1;
    GLint skyboxDayTextureLocation_ = -1;
    GLint skyboxNightTextureLocation_ = -1;
    GLint inverseViewLocation_ = -1;
    GLint inverseProjectionLocation_ = -1;
    LightingUniforms lighting_;
    Texture* skyboxDay_ = nullptr;
    Texture* skyboxNight_ = nullptr;
    GLuint vertexArray_ = 0;
};
