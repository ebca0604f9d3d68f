// The forward pass: after the lighting pass, the models' alpha-textured entries are drawn into
// the window, instanced models through the instanced program. Entries whose texture has clear
// texels are cut out in a depth pre-pass first, so that only their texels in front are lit; the
// others are lit straight, with the depth test. Two-sided entries (each triangle with a reversed
// twin) draw with back faces culled: one face of each pair instead of both, for the same picture.
// So do the others that are closed surfaces facing out, while the eye keeps clear of them.
// Instanced models draw only the copies whose bounding sphere meets the view frustum.
#pragma once

#include <vector>

#include "renderer/programs/ForwardShader.h"
#include "renderer/programs/InstancedForwardShader.h"
#include "renderer/textures/IsotropicSampler.h"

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
    // lookups give the same texture for a name once it has been loaded. Each list leaves out (null
    // texture) the entries of the other.
    struct ModelEntries {
        GLuint vertexArray = 0;
        std::size_t listSize = 0;
        // Textures with clear texels: the pre-pass, then the lit draw over it.
        std::vector<ForwardEntry> cutOut;
        // Textures without: the lit draw alone.
        std::vector<ForwardEntry> solid;
        // About every vertex of the mesh, and the instances of this frame whose copy of it the
        // camera may see.
        BoundingSphere sphere;
        VisibleCopies visible;
    };

    // A forward program for ordinary models and its instanced twin, with one fragment stage.
    struct Programs {
        ForwardShader plain;
        InstancedForwardShader instanced;
    };

    // Looks the entries up again for each place of the list whose model has another vertex array
    // or another number of texture-list entries than at the last look-up: a model new there, or a
    // list that grew.
    void lookUpEntries(const std::vector<Model*>& models);
    // Keeps each instanced model's copies that the camera may see this frame.
    void selectVisibleCopies(const std::vector<Model*>& models);
    // Every model's entries of one list through the plain or the instanced program of a pair.
    void drawModels(const std::vector<Model*>& models, std::vector<ForwardEntry> ModelEntries::*list,
        Programs& programs, const ForwardFrame& frame);

    Programs lit_;
    // The forward programs' vertex stages with a fragment stage that only cuts the shapes out.
    Programs depth_;
    // Samples the cut-out isotropically: the textures' own anisotropic filter takes many taps.
    IsotropicSampler cutOutSampler_;
    // Per model of the list.
    std::vector<ModelEntries> models_;
};
