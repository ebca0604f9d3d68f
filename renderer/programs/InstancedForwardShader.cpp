// The instanced forward program: the forward draw with the model's instance offsets.
#include "renderer/programs/InstancedForwardShader.h"

#include <utility>

// Only the vertex stage comes from name; the fragment stage is the shared forwardShader file.
InstancedForwardShader::InstancedForwardShader(std::string name) : InstancedForwardShader(std::move(name), "forwardShader")
{
}

InstancedForwardShader::InstancedForwardShader(std::string name, std::string fragmentName)
    : ForwardShader(std::move(name), std::move(fragmentName))
{
    // Looked up after the base constructor has linked the program; -1 if the program has no such
    // uniform.
    offsetsLocation_ = uniform("offsets");
}

void InstancedForwardShader::draw(Model& model, ViewManager& camera, DirectionalShadows& directional,
    const std::vector<Light*>& lights, PointShadows& point)
{
    lookUpEntries(model, entries_);
    draw(model, {camera, directional, lights, point}, entries_);
}

void InstancedForwardShader::draw(Model& model, const ForwardFrame& frame, const std::vector<ForwardEntry>& entries)
{
    // Draws every copy the model holds, with its offsets and count.
    drawEntries(model, frame, entries, Copies{offsetsLocation_, model.instanceOffsets(), model.instanceCount()});
}

void InstancedForwardShader::draw(Model& model, const ForwardFrame& frame, const std::vector<ForwardEntry>& entries,
    const VisibleCopies& visible)
{
    // Uploads and draws only the copies in visible, so the culling test also checks just those
    // copies.
    drawEntries(model, frame, entries, Copies{offsetsLocation_, visible.offsets(), visible.count()});
}
