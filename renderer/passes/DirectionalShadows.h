// The shadow pass of the two directional lights: depth of the models into three 8192 x 8192 maps.
#pragma once

#include <string>
#include <vector>

#include "app/TransformBlock.h"
#include "renderer/programs/Shader.h"
#include "renderer/targets/ShadowMap.h"

class Light;
class Model;

class ShadowStaticShader : public Shader {
public:
    explicit ShadowStaticShader(std::string name);
    void draw(Model& model, Light& light);
    // The same with the light's shadow transform already taken.
    void draw(Model& model, const TransformBlock& shadow);

protected:
    // Binds the program and the shadow vertex array and sets model, view and projection.
    void prepare(Model& model, const TransformBlock& shadow);

private:
    GLint viewLocation_ = -1;
    GLint modelLocation_ = -1;
    GLint projectionLocation_ = -1;
};

class ShadowAnimatedShader : public ShadowStaticShader {
public:
    explicit ShadowAnimatedShader(std::string name);
    void draw(Model& model, Light& light);
    void draw(Model& model, const TransformBlock& shadow);

private:
    GLint bonesLocation_ = -1;
};

class DirectionalShadows {
public:
    DirectionalShadows(int width, int height);

    // lights[0] is the camera-following directional light, lights[1] the map light.
    void render(std::vector<Model*> models, std::vector<Light*>& lights);

    GLuint staticTexture() const { return staticMap_.texture(); }
    GLuint animatedTexture() const { return animatedMap_.texture(); }
    GLuint secondLightTexture() const { return secondLightMap_.texture(); }

    // The shadow transforms of lights 0 and 1 that the maps were last rendered with. The clock
    // turns the lights and the camera moves while a frame is drawn, so the lighting passes must
    // look the maps up with these, not with the lights' current transforms.
    const TransformBlock& cameraLightShadow() const { return cameraLightShadow_; }
    const TransformBlock& mapLightShadow() const { return mapLightShadow_; }

private:
    ShadowStaticShader staticShader_;
    ShadowAnimatedShader animatedShader_;
    ShadowMap staticMap_;
    ShadowMap animatedMap_;
    ShadowMap secondLightMap_;
    // The animated map holds depth 1.0 from its last clear until an animated model draws into it.
    bool animatedMapDirty_ = true;
    TransformBlock cameraLightShadow_;
    TransformBlock mapLightShadow_;
};
