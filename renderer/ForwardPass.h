// The forward pass: after the lighting pass, the models' alpha-textured entries are drawn into
// the window, instanced models through the instanced program. A depth pre-pass of the same
// entries comes first, so that only the texels in front are lit. Two-sided entries (each triangle
// with a reversed twin) draw with back faces culled: one face of each pair instead of both, for
// the same picture.
#pragma once

#include <vector>

#include "renderer/ForwardShader.h"
#include "renderer/InstancedForwardShader.h"
#include "renderer/IsotropicSampler.h"

class DirectionalShadows;
class Light;
class Model;
class PointShadows;
class ViewManager;

class ForwardPass {
public:
    // Needs a current context.
    ForwardPass();

    // lights[0] and lights[1] are the directional lights. Expects and leaves the window's depth
    // state (test GL_LESS, depth and colour writes on) and face culling off.
    void draw(const std::vector<Model*>& models, ViewManager& camera, DirectionalShadows& directional,
        const std::vector<Light*>& lights, PointShadows& point);

private:
    // A model's entries as the forward programs draw them, looked up for the mesh behind this
    // vertex array (uploaded once, never deleted) and a texture list of this many entries. Texture
    // lookups give the same texture for a name once it has been loaded.
    struct ModelEntries {
        GLuint vertexArray = 0;
        std::size_t listSize = 0;
        std::vector<ForwardEntry> entries;
    };

    // Looks up the entries of the models that are new in the list or have grown their lists.
    void lookUpEntries(const std::vector<Model*>& models);
    // Every model through the plain or the instanced one of a pair of programs.
    void drawModels(const std::vector<Model*>& models, ForwardShader& plain, InstancedForwardShader& instanced,
        ViewManager& camera, DirectionalShadows& directional, const std::vector<Light*>& lights, PointShadows& point);

    ForwardShader forwardShader_;
    InstancedForwardShader instancedShader_;
    // The forward programs' vertex stages with a fragment stage that only cuts the shapes out.
    ForwardShader depthShader_;
    InstancedForwardShader instancedDepthShader_;
    // Samples the cut-out isotropically: the textures' own anisotropic filter takes many taps.
    IsotropicSampler cutOutSampler_;
    // Per model of the list.
    std::vector<ModelEntries> models_;
};
