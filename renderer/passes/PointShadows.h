// The shadow pass of the shadow-casting point light: every model drawn once into all six faces
// of one depth cube.
#pragma once

#include <string>
#include <vector>

#include "app/Matrix.h"
#include "renderer/programs/Shader.h"
#include "renderer/targets/CubeShadowMap.h"

class Light;
class Model;

class ShadowPointShader : public Shader {
public:
    explicit ShadowPointShader(std::string name);
    void draw(Model& model, Light& light, std::vector<Matrix> faces);

protected:
    void prepare(Model& model, Light& light, const std::vector<Matrix>& faces);

private:
    GLint viewLocation_ = -1;
    GLint modelLocation_ = -1;
    GLint shadowMatricesLocation_ = -1;
    GLint lightPosLocation_ = -1;
    GLint farPlaneLocation_ = -1;
};

class ShadowAnimatedPointShader : public ShadowPointShader {
public:
    explicit ShadowAnimatedPointShader(std::string name);
    void draw(Model& model, Light& light, std::vector<Matrix> faces);

private:
    GLint bonesLocation_ = -1;
};

class PointShadows {
public:
    PointShadows(int width, int height);

    // Does nothing unless the light is a point light that casts shadows.
    void render(std::vector<Model*> models, Light& light);
    CubeShadowMap& cubeMap() { return cubeMap_; }

private:
    CubeShadowMap cubeMap_;
    ShadowPointShader staticShader_;
    ShadowAnimatedPointShader animatedShader_;
};
