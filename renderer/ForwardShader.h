// The forward program: draws a model's alpha-textured texture-list entries straight into the
// window, lit with the same light, shadow and point-light inputs as the lighting program.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "renderer/LightingUniforms.h"
#include "renderer/Shader.h"

class DirectionalShadows;
class Light;
class Model;
class PointShadows;
class Texture;
class ViewManager;

class ForwardShader : public Shader {
public:
    // An empty fragmentName takes the fragment stage from name's file too.
    ForwardShader(std::string name, std::string fragmentName);

    // lights[0] and lights[1] are the directional lights.
    void draw(Model& model, ViewManager& camera, DirectionalShadows& directional, const std::vector<Light*>& lights,
        PointShadows& point);
    // The same with the entries' textures already looked up by entryTextures.
    void draw(Model& model, ViewManager& camera, DirectionalShadows& directional, const std::vector<Light*>& lights,
        PointShadows& point, const std::vector<const Texture*>& textures);

    // Fills textures with one element per entry of the model's texture list: the texture these
    // programs draw it with, null for the entries they leave out. Each lookup copies its name, so
    // a caller that draws a model twice looks up once.
    static void entryTextures(const Model& model, std::vector<const Texture*>& textures);

protected:
    // With an offsets location the draw uploads every offset slot there and draws each entry
    // once per instance in use.
    void drawEntries(Model& model, ViewManager& camera, DirectionalShadows& directional,
        const std::vector<Light*>& lights, PointShadows& point, const std::vector<const Texture*>& textures,
        std::optional<GLint> offsetsLocation);
    // Refilled by the draw that looks the textures up itself; kept so that its storage is reused.
    std::vector<const Texture*> textures_;

private:
    GLint viewLocation_ = -1;
    GLint modelLocation_ = -1;
    GLint projectionLocation_ = -1;
    GLint normalLocation_ = -1;
    GLint textureMapLocation_ = -1;
    GLint depthMapLocation_ = -1;
    GLint cameraDepthTextureLocation_ = -1;
    GLint mapDepthTextureLocation_ = -1;
    LightingUniforms lighting_;
};
