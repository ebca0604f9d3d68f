// The forward program: draws a model's alpha-textured texture-list entries straight into the
// window, lit with the same light, shadow and point-light inputs as the lighting program.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "renderer/passes/CopyCulling.h"
#include "renderer/programs/LightingUniforms.h"
#include "renderer/programs/Shader.h"

class DirectionalShadows;
class Light;
class Model;
class PointShadows;
class Texture;
class ViewManager;

// What every forward draw of a frame shares: the camera and the lights with their shadow maps.
// lights[0] and lights[1] are the directional lights.
struct ForwardFrame {
    ViewManager& camera;
    DirectionalShadows& directional;
    const std::vector<Light*>& lights;
    PointShadows& point;
};

// How the forward programs draw one entry of a model's texture list.
struct ForwardEntry {
    // Null for the entries these programs leave out.
    const Texture* texture = nullptr;
    // Every triangle has a reversed twin, so the entry draws with back faces culled.
    bool twoSided = false;
    // A closed surface that never discards: drawn with back faces culled while the eye keeps
    // clear of every copy of its sphere. Set by the caller that knows the texture's texels.
    bool closed = false;
    BoundingSphere bounds;
};

class ForwardShader : public Shader {
public:
    // An empty fragmentName takes the fragment stage from name's file too.
    ForwardShader(std::string name, std::string fragmentName);

    // lights[0] and lights[1] are the directional lights.
    void draw(Model& model, ViewManager& camera, DirectionalShadows& directional, const std::vector<Light*>& lights,
        PointShadows& point);
    // The same with the entries already worked out by lookUpEntries.
    void draw(Model& model, const ForwardFrame& frame, const std::vector<ForwardEntry>& entries);

    // Fills entries with one element per entry of the model's texture list. Each texture lookup
    // copies its name and the two-sided test reads every corner of the entry, so a caller that
    // draws a model often looks up once.
    static void lookUpEntries(const Model& model, std::vector<ForwardEntry>& entries);

protected:
    // The offsets of the copies an instanced draw makes.
    struct Copies {
        GLint location = -1;
        const float* offsets = nullptr;
        int count = 0;
    };
    // With copies the draw uploads their offsets and draws each entry once per copy.
    void drawEntries(Model& model, const ForwardFrame& frame, const std::vector<ForwardEntry>& entries,
        std::optional<Copies> copies);
    // Refilled by the draw that looks the entries up itself; kept so that its storage is reused.
    std::vector<ForwardEntry> entries_;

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
