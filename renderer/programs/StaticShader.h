// The program with which a model draws its opaque texture-list entries into the G-buffer.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "renderer/passes/DepthPrepass.h"
#include "renderer/programs/Shader.h"
#include "renderer/textures/IsotropicSampler.h"

class Model;
struct TextureEntry;

class StaticShader : public Shader {
public:
    explicit StaticShader(std::string name);

    virtual void draw(Model& model);

private:
    // The entry's index range; with a depth pre-pass, its depth alone first, then the program.
    void drawEntry(const TextureEntry& entry, std::intptr_t offset) const;
    // Binds a layered set to the layer units and the alpha unit by the set's size.
    void bindLayeredSet(const Model& model, const std::string& name) const;
    void bindGroundLayers(const Model& model) const;
    static void unbindGroundSamplers();

    GLint viewLocation_ = -1;
    GLint modelLocation_ = -1;
    GLint projectionLocation_ = -1;
    GLint normalLocation_ = -1;
    GLint textureMapLocation_ = -1;
    GLint tex0Location_ = -1;
    GLint tex1Location_ = -1;
    GLint tex2Location_ = -1;
    GLint tex3Location_ = -1;
    GLint alphatex0Location_ = -1;
    GLint isLayeredTextureLocation_ = -1;
    // A program that knows the water plane clips the ground under it (clip distance 0).
    bool clipsAtWater_ = false;
    // Drawn on entries without texture and in the places of a layered set that it lacks.
    GLuint neutralTexture_ = 0;
    // The ground layers are read at levels the program picks, through this sampler.
    IsotropicSampler groundSampler_;
    // The terrain, whose hills hide one another, lays down its depth first.
    std::unique_ptr<DepthPrepass> depthPrepass_;
};

// True when a texture-list name stands for a layered set.
bool isLayeredName(const std::string& name);
