// Chooses the forward program of each model.
#include "renderer/ForwardPass.h"

#include "renderer/Model.h"

// Both programs are built here, so construction needs a current context.
ForwardPass::ForwardPass() : forwardShader_("forwardShader", ""), instancedShader_("instancedShader") {}

void ForwardPass::draw(const std::vector<Model*>& models, ViewManager& camera, DirectionalShadows& directional,
    const std::vector<Light*>& lights, PointShadows& point)
{
    for (Model* model : models) {
        // Only the instanced program passes an offsets location, which uploads the offsets and
        // draws each entry once per instance.
        if (model->isInstanced()) {
            instancedShader_.draw(*model, camera, directional, lights, point);
        } else {
            forwardShader_.draw(*model, camera, directional, lights, point);
        }
    }
}
