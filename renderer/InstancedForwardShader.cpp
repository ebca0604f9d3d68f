// The instanced forward program: the forward draw with the model's instance offsets.
#include "renderer/InstancedForwardShader.h"

#include <utility>

InstancedForwardShader::InstancedForwardShader(std::string name) : ForwardShader(std::move(name), "forwardShader")
{
    offsetsLocation_ = uniform("offsets");
}

void InstancedForwardShader::draw(Model& model, ViewManager& camera, DirectionalShadows& directional,
    const std::vector<Light*>& lights, PointShadows& point)
{
    drawEntries(model, camera, directional, lights, point, offsetsLocation_);
}
