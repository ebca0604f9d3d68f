// The forward program of instanced models: its own vertex stage adds a per-instance offset,
// the fragment stage is the forward program's.
#pragma once

#include <string>

#include "renderer/programs/ForwardShader.h"

class InstancedForwardShader : public ForwardShader {
public:
    explicit InstancedForwardShader(std::string name);
    // With the fragment stage of fragmentName instead.
    InstancedForwardShader(std::string name, std::string fragmentName);

    void draw(Model& model, ViewManager& camera, DirectionalShadows& directional, const std::vector<Light*>& lights,
        PointShadows& point);
    void draw(Model& model, const ForwardFrame& frame, const std::vector<ForwardEntry>& entries);
    // The copies that `visible` holds instead of every offset in use.
    void draw(Model& model, const ForwardFrame& frame, const std::vector<ForwardEntry>& entries,
        const VisibleCopies& visible);

private:
    GLint offsetsLocation_ = -1;
};
