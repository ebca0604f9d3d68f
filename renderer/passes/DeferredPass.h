// Deferred lighting: owns the G-buffer that the opaque geometry fills and lights it in one
// full-screen draw into the window.
#pragma once

#include <vector>

#include "renderer/programs/DeferredShader.h"
#include "renderer/targets/GBuffer.h"

class DirectionalShadows;
class Light;
class PointShadows;
class SsaoPass;
class ViewManager;

class DeferredPass {
public:
    // Needs a current context.
    DeferredPass();

    // Binds and clears the G-buffer, then selects its three colour attachments; the clear comes
    // first, so the very first one reaches attachment 0 and the depth buffer only.
    void bindGBuffer();
    void unbind();
    GBuffer& gBuffer() { return gBuffer_; }
    void render(DirectionalShadows& directional, const std::vector<Light*>& lights, ViewManager& camera,
        PointShadows& pointShadows, SsaoPass& ssao);

private:
    DeferredShader shader_;
    GBuffer gBuffer_;
};
