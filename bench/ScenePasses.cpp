/*
 * Builds the named steps of one frame for the benchmark. Each step is a closure over pointers
 * fetched once from the scene manager, and over copies of its model and light lists taken at the
 * time of this call, so lights or models added later are not seen. The steps share GL state and
 * must run in list order. The G-buffer is bound before the models draw into it and unbound before
 * SSAO reads it, and the lighting pass draws before the forward pass, the fires and the text.
 */
#include "bench/ScenePasses.h"

#include "platform/gl/GlLoader.h"
#include <GLFW/glfw3.h>

#include "app/Listeners.h"
#include "app/MainLoop.h"
#include "app/ViewManager.h"
#include "renderer/drawables/Light.h"
#include "renderer/font/Font.h"
#include "renderer/passes/DeferredPass.h"
#include "renderer/passes/DirectionalShadows.h"
#include "renderer/passes/ForwardPass.h"
#include "renderer/passes/PointShadows.h"
#include "renderer/passes/SsaoPass.h"
#include "scene/GreetingText.h"
#include "scene/SceneManager.h"
#include "scene/Water.h"

namespace {

// The greeting where its line spans the whole screen, as it does for most of the show.
constexpr float TEXT_X = 0.0f;
constexpr float TEXT_Y = -1.5f;

} // namespace

std::vector<FrameStep> scenePasses(const SceneManager& scene)
{
    ViewManager* camera = scene.viewManager();
    const std::vector<Model*> models = scene.models();
    // Not const: the directional pass takes the list by non-const reference.
    std::vector<Light*> lights = scene.lights();
    DeferredPass* deferred = scene.deferredPass();
    DirectionalShadows* directional = scene.directionalShadows();
    PointShadows* point = scene.pointShadows();
    ForwardPass* forward = scene.forwardPass();
    SsaoPass* ssao = scene.ssao();
    Water* water = scene.water();
    Font* font = scene.font();

    // mutable lets the closure pass its own copy of the light list to the directional pass, which
    // takes it by non-const reference.
    return {
        {"directional shadows (lights 0, 1)",
            [=]() mutable { directional->render(models, lights); }},
        {"point shadows",
            [=] {
                for (Light* light : lights) {
                    point->render(models, *light);
                }
            }},
        {"G-buffer bind and clear", [=] { deferred->bindGBuffer(); }},
        {"G-buffer models (listeners)", [] { runPerFrameListeners(); }},
        {"water", [=] { water->draw(); }},
        {"SSAO + blur",
            [=] {
                // The G-buffer is unbound first so that SSAO samples its textures instead of
                // rendering into them.
                deferred->unbind();
                ssao->render(deferred->gBuffer(), *camera);
            }},
        {"deferred lighting",
            [=] {
                // Colour and depth are cleared before the lighting pass draws.
                glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
                deferred->render(*directional, lights, *camera, *point, *ssao);
            }},
        {"forward pass",
            [=] {
                // The forward pass and the fires run only when debugView is 0.
                if (camera->debugView() == 0) {
                    forward->draw(models, *camera, *directional, lights, *point);
                }
            }},
        {"fires",
            [=] {
                if (camera->debugView() != 0) {
                    return;
                }
                for (Light* light : lights) {
                    if (light->type() == LIGHT_TYPE_POINT) {
                        light->draw();
                    }
                }
            }},
        {"text",
            [=] {
                // Only depth is cleared, so the text draws over the finished image.
                glClear(GL_DEPTH_BUFFER_BIT);
                font->draw(TEXT_X, TEXT_Y, std::string(GREETING_TEXT));
            }},
        {"swap and poll",
            [] {
                // WINDOW is the global window; polling here keeps its events handled during the
                // benchmark.
                glfwSwapBuffers(WINDOW);
                glfwPollEvents();
            }},
    };
}
