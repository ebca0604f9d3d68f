// What the lighting, occlusion and forward passes draw with, built once per process on the test
// context: a camera placed as the scene places it, the scene's six lights with the directional
// ones at day time 0, small shadow passes, and a lighting and an occlusion pass built from the
// stand-in programs. Everything stays registered in process-wide lists, so nothing is destroyed.
#pragma once

#include <vector>

#include "app/ViewManager.h"
#include "renderer/drawables/Light.h"
#include "renderer/passes/DeferredPass.h"
#include "renderer/passes/DirectionalShadows.h"
#include "renderer/passes/PointShadows.h"
#include "renderer/passes/SsaoPass.h"

struct PassScene {
    ViewManager* camera;
    // The scene's six lights in its order: two directional, then four point lights.
    std::vector<Light*> lights;
    // Lights 0 and 1 alone.
    std::vector<Light*> directionalLights;
    DirectionalShadows* directional;
    PointShadows* point;
    DeferredPass* deferred;
    SsaoPass* ssao;
};

PassScene& passScene();

// The sky-box folders as the lighting program's cache keys.
const char* const SKYBOX_DAY_FOLDER = "../assets/textures/skybox-day";
const char* const SKYBOX_NIGHT_FOLDER = "../assets/textures/skybox-night";
