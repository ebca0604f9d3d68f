// Chooses the forward program of each model; the depth pre-pass, then the lit draws.
#include "renderer/passes/ForwardPass.h"

#include <algorithm>

#include "model/src/texture/Texture.h"
#include "renderer/drawables/Model.h"
#include "renderer/passes/CopyCulling.h"
#include "renderer/textures/ClearTexels.h"
#include "renderer/textures/TextureUnits.h"

// The depth pair reuses both lit vertex stages, so the pre-pass lays down the depths that the lit
// cut-out draw must match under GL_EQUAL.
ForwardPass::ForwardPass()
    : lit_{ForwardShader("forwardShader", ""), InstancedForwardShader("instancedShader")},
      depth_{ForwardShader("forwardShader", "forwardDepthShader"),
          InstancedForwardShader("instancedShader", "forwardDepthShader")}
{}

void ForwardPass::draw(const std::vector<Model*>& models, ViewManager& camera, DirectionalShadows& directional,
    const std::vector<Light*>& lights, PointShadows& point)
{
    // Must come first: selectVisibleCopies reads each slot's sphere and relies on models_ being at
    // least as long as the list.
    lookUpEntries(models);
    selectVisibleCopies(models);
    const ForwardFrame frame{camera, directional, lights, point};
    // A software rasteriser starts on the draws it holds when they are flushed; flushing what the
    // window holds so far, and later the pre-pass, lets it rasterise them while this thread
    // prepares the next draws' vertices.
    glFlush();
    // Depth only for the cut-out entries; the sampler on the texture-map unit overrides the
    // textures' own filtering for this draw.
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    cutOutSampler_.bind(ForwardUnits::TEXTURE_MAP);
    drawModels(models, &ModelEntries::cutOut, depth_, frame);
    // Unbound before the lit draws, so they sample with each texture's own filter again.
    IsotropicSampler::unbind(ForwardUnits::TEXTURE_MAP);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glFlush();
    // Solid texels in front of a cut-out one replace its depth, so its lit draw below leaves it.
    drawModels(models, &ModelEntries::solid, lit_, frame);
    // The same vertices again: each front texel meets its own depth.
    glDepthFunc(GL_EQUAL);
    glDepthMask(GL_FALSE);
    // Only texels whose pre-pass depth nothing nearer has replaced pass, and writes stay off, so
    // each is lit once.
    drawModels(models, &ModelEntries::cutOut, lit_, frame);
    glDepthMask(GL_TRUE);
    // Restores the state that draw promises to leave.
    glDepthFunc(GL_LESS);
}

// models_ only grows; slots past the current list keep their old entries, ready if the list
// lengthens again.
void ForwardPass::lookUpEntries(const std::vector<Model*>& models)
{
    if (models_.size() < models.size()) {
        models_.resize(models.size());
    }
    for (std::size_t i = 0; i < models.size(); ++i) {
        const Model& model = *models[i];
        ModelEntries& known = models_[i];
        const GLuint vertexArray = models[i]->meshBuffers().vertexArray();
        // Example: a list whose texture entries grow from 3 to 4 is looked up again, while a
        // matching array and size keep the cached entries.
        if (known.vertexArray != vertexArray || known.listSize != model.textures().size()) {
            // Both lists start as the full look-up; each textured entry is then kept in exactly
            // one, and an untextured one stays null in both.
            ForwardShader::lookUpEntries(model, known.cutOut);
            known.solid = known.cutOut;
            // Entries take consecutive index ranges: entries of 30 and 60 vertices cover [0, 30)
            // and [30, 90).
            int first = 0;
            for (std::size_t e = 0; e < known.cutOut.size(); ++e) {
                const Texture* texture = known.cutOut[e].texture;
                const int count = model.textures()[e].vertexCount;
                if (texture != nullptr && !hasClearTexels(texture->id())) {
                    known.cutOut[e].texture = nullptr;
                    ForwardEntry& solid = known.solid[e];
                    // Two-sided entries are culled already, so only the others are tested; bounds
                    // are filled only when the range is closed.
                    solid.closed = !solid.twoSided && isClosedFacingOut(model.meshData(), first, count);
                    if (solid.closed) {
                        solid.bounds = boundingSphere(model.meshData(), first, count);
                    }
                } else {
                    known.solid[e].texture = nullptr;
                }
                first += count;
            }
            // About the whole mesh, for testing each instanced copy against the frustum.
            known.sphere = boundingSphere(model.meshData());
            known.vertexArray = vertexArray;
            known.listSize = model.textures().size();
        }
    }
}

// Runs every frame, as offsets and camera move; a model that is not instanced keeps its slot's
// selection untouched.
void ForwardPass::selectVisibleCopies(const std::vector<Model*>& models)
{
    for (std::size_t i = 0; i < models.size(); ++i) {
        Model& model = *models[i];
        if (model.isInstanced()) {
            const TransformBlock& transform = model.transform();
            // Projection times view, the order Frustum takes.
            models_[i].visible.select(models_[i].sphere, model.modelMatrix(),
                transform.projection().multiply(transform.view()), model.instanceOffsets(), model.instanceCount());
        }
    }
}

// list picks cutOut or solid in each slot, so one loop serves all three draws.
void ForwardPass::drawModels(const std::vector<Model*>& models, std::vector<ForwardEntry> ModelEntries::*list,
    Programs& programs, const ForwardFrame& frame)
{
    for (std::size_t i = 0; i < models.size(); ++i) {
        Model& model = *models[i];
        const std::vector<ForwardEntry>& entries = models_[i].*list;
        // A model with nothing textured in this list binds no program at all.
        if (std::none_of(entries.begin(), entries.end(), [](const ForwardEntry& e) { return e.texture != nullptr; })) {
            continue;
        }
        if (model.isInstanced()) {
            // Draws only the copies selectVisibleCopies kept this frame.
            programs.instanced.draw(model, frame, entries, models_[i].visible);
        } else {
            programs.plain.draw(model, frame, entries);
        }
    }
}
