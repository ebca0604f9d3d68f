/*
 * Assembles and runs the show. The constructor takes a fixed list of named construction steps,
 * optionally through runStep, and then starts the camera's loop. The pre-frame callback renders
 * the shadow maps and binds the G-buffer. The post-frame callback draws the water, SSAO, deferred
 * lighting, forward pass and point-light markers, then the scrolling greeting. On a software
 * rasteriser, heap for the render targets is prefaulted before any target is built. The destructor
 * drops listeners and callbacks before deleting the objects they reach.
 */
#include "scene/SceneManager.h"

#include <cstddef>
#include <functional>
#include <string>
#include <utility>

#include "app/Listeners.h"
#include "app/MainLoop.h"
#include "app/MasterClock.h"
#include "app/ViewBroadcaster.h"
#include "app/ViewManager.h"
#include "platform/audio/AudioSystem.h"
#include "platform/gl/GlLoader.h"
#include "platform/os/HeapRetention.h"
#include "renderer/drawables/Light.h"
#include "renderer/drawables/Model.h"
#include "renderer/font/Font.h"
#include "renderer/passes/DeferredPass.h"
#include "renderer/passes/DirectionalShadows.h"
#include "renderer/passes/ForwardPass.h"
#include "renderer/passes/PointShadows.h"
#include "renderer/passes/SsaoPass.h"
#include "renderer/targets/CubeShadowMap.h"
#include "renderer/targets/GBuffer.h"
#include "renderer/targets/OcclusionTexture.h"
#include "renderer/targets/ShadowMap.h"
#include "renderer/targets/SoftwareRasteriser.h"
#include "scene/GreetingText.h"
#include "scene/Landscape.h"
#include "scene/MusicPlayer.h"
#include "scene/Water.h"

namespace {

// Each 8192 x 8192 depth map takes 268,435,456 bytes, so the three directional maps take
// 805,306,368.
constexpr int DIRECTIONAL_SHADOW_SIZE = 8192;
// The point-light depth cube takes 6 x 2000 x 2000 x 4 = 96,000,000 bytes.
constexpr int POINT_SHADOW_SIZE = 2000;
constexpr float TEXT_START_X = 2.0f;
constexpr float TEXT_Y = -1.5f;

// Beyond the render targets: the textures, meshes and the first frame's vertex buffers.
constexpr std::size_t HEAP_MARGIN = 96 * 1024 * 1024;

// Heap that the render targets built below take when a software rasteriser holds them, as each
// kind counts its own: the directional pass's three depth maps, the point-light depth cube, the
// G-buffer of three textures and the two occlusion textures; and the margin.
std::size_t renderTargetHeap()
{
    // At 1920 x 1080 this sums to 805,306,368 + 96,000,000 + 66,355,200 (32 bytes a texel) +
    // 4,147,200 + 100,663,296 = 1,072,472,064 bytes.
    return 3 * ShadowMap::bytes(DIRECTIONAL_SHADOW_SIZE, DIRECTIONAL_SHADOW_SIZE) +
           CubeShadowMap::bytes(POINT_SHADOW_SIZE, POINT_SHADOW_SIZE, true) + GBuffer::bytes(3) +
           2 * occlusionTextureBytes() + HEAP_MARGIN;
}

// Only a software rasteriser keeps its targets in the process's heap.
void prefaultRenderTargetHeap()
{
    // This asks GL for the renderer name, so it needs the context opened by the window step that
    // runs before it.
    if (isSoftwareRasteriser()) {
        prefaultHeap(renderTargetHeap());
    }
}

} // namespace

ViewBroadcaster* publishViewBroadcaster(ViewManager* camera)
{
    // Models and lights are constructed with this global, so it must be set before the landscape
    // and lights steps.
    VIEW_BROADCASTER = camera->broadcaster();
    return VIEW_BROADCASTER;
}

Light* makeLight(TransformBlock lightBlock, int type, int effectMode, Vector4 colour, bool castsShadow)
{
    // Built with the published broadcaster, so publishViewBroadcaster must have run first.
    return new Light(VIEW_BROADCASTER, lightBlock, type, effectMode, colour, castsShadow);
}

// The two marks record the listener lists before any step runs, so the destructor can drop exactly
// the listeners that construction added.
SceneManager::SceneManager(int* argc, char** argv, int width, int height, float near, float far, SceneClock clock,
    const ConstructionStepRunner& runStep)
    : listenerMark_(markListeners()), clockMark_(MasterClock::instance()->mark())
{
    // In this order: the window's context before anything that draws, every tick listener before
    // the clock starts.
    const std::pair<const char*, std::function<void()>> steps[] = {
        {"window, context and camera", [&] { openWindow(argc, argv, width, height); }},
        {"render-target memory", prefaultRenderTargetHeap},
        {"deferred pass", [this] { deferredPass_ = new DeferredPass(); }},
        {"forward pass", [this] { forwardPass_ = new ForwardPass(); }},
        {"directional shadows",
            [this] { directionalShadows_ = new DirectionalShadows(DIRECTIONAL_SHADOW_SIZE, DIRECTIONAL_SHADOW_SIZE); }},
        {"point shadows", [this] { pointShadows_ = new PointShadows(POINT_SHADOW_SIZE, POINT_SHADOW_SIZE); }},
        {"SSAO pass", [this] { ssao_ = new SsaoPass(); }},
        {"water", [this] { water_ = new Water(viewManager_->broadcaster()); }},
        {"music player", [this] { music_ = new MusicPlayer(); }},
        {"font", [this] { font_ = new Font("ubuntu_mono_regular.fnt"); }},
        {"landscape", [this] {
             // shadowPass and render dereference the passes, water, font and camera built in
             // earlier steps, so this step must follow them.
             setPreFrameCallback([this] { shadowPass(); });
             setPostFrameCallback([this] { render(); });
             addLandscape(models_);
         }},
        {"lights", [this] { addLights(); }},
        {"clock, music, projection and camera", [&] { startClockMusicAndCamera(clock, width, height, near, far); }},
    };
    // Without runStep each step runs directly; with one, runStep receives the step's label and its
    // function and is left to call it.
    for (const auto& [step, take] : steps) {
        if (runStep) {
            runStep(step, take);
        } else {
            take();
        }
    }
    // Starts the camera's loop only after every step has been taken.
    viewManager_->run();
}

void SceneManager::openWindow(int* argc, char** argv, int width, int height)
{
    // Before any render target exists: what the audio layer forks then leaves no page write-protected.
    AudioSystem::prepareProcess();
    // Both process-wide settings are made before the ViewManager opens the window and its context.
    keepFreedHeapMemory();
    viewManager_ = new ViewManager(argc, argv, width, height);
    publishViewBroadcaster(viewManager_);
}

void SceneManager::startClockMusicAndCamera(SceneClock clock, int width, int height, float near, float far)
{
    // Any other SceneClock value leaves the master clock unstarted.
    if (clock == SceneClock::Running) {
        MasterClock::instance()->start();
    }
    music_->play();
    viewManager_->setProjection(static_cast<unsigned>(width), static_cast<unsigned>(height), near, far);
    // Places the camera by the inverse of a translation to (7, -0.68, -5), turned by -45 degrees
    // about Y.
    viewManager_->setCamera(Matrix::inverseTranslation(7.0f, -0.68f, -5.0f), Matrix::inverseRotationY(-45.0f), Matrix());
    // Takes models_, which the landscape step has already filled.
    viewManager_->setTargets(models_);
}

void SceneManager::addLights()
{
    TransformBlock directional;
    // Both directional lights share this one orthographic block, and neither casts a shadow.
    directional.setProjection(Matrix::orthographic(14.0f, 35.0f, -35.0f, 35.0f));
    const Vector4 white(1.0f, 1.0f, 1.0f, 1.0f);
    lights_.push_back(makeLight(directional, LIGHT_TYPE_DIRECTIONAL_CAMERA, 0, white, false));
    lights_.push_back(makeLight(directional, LIGHT_TYPE_DIRECTIONAL_MAP, 0, white, false));

    // Lights 3 and 4 stand beside light 2: their positions are single-precision sums.
    const Vector4 fire(-6.5215116f, 0.68f, 2.2776842f, 1.0f);
    // Each row becomes one point light. The second sits at fire + (0.2, 0.1, 0.3), about (-6.32,
    // 0.78, 2.58). Only the first row casts a shadow.
    const struct {
        Vector4 position;
        int mode;
        Vector4 colour;
        bool castsShadow;
    } points[] = {
        {fire, EFFECT_MODE_FIRE, Vector4(1.0f, 0.4f, 0.1f, 1.0f), true},
        {fire.add(Vector4(0.2f, 0.1f, 0.3f, 0.0f)), EFFECT_MODE_FIRE, Vector4(1.0f, 0.4f, 0.1f, 1.0f), false},
        {fire.add(Vector4(-0.2f, 0.05f, 0.5f, 0.0f)), EFFECT_MODE_FIRE, Vector4(1.0f, 0.4f, 0.1f, 1.0f), false},
        {Vector4(5.25f, 3.38f, -1.14f, 1.0f), EFFECT_MODE_DIM_FIRE, Vector4(0.2f, 0.2f, 0.2f, 1.0f), false},
    };
    TransformBlock point;
    // One projection serves every point light; only the model translation changes from light to
    // light.
    point.setProjection(Matrix::perspective(10.0f, 1.0f, 1.0f, 100.0f));
    for (const auto& p : points) {
        // makeLight takes the block by value, so each light gets the position set just before its
        // own call.
        point.setModel(Matrix::translation(p.position.x(), p.position.y(), p.position.z()));
        lights_.push_back(makeLight(point, LIGHT_TYPE_POINT, p.mode, p.colour, p.castsShadow));
    }
}

SceneManager::~SceneManager()
{
    MasterClock* clock = MasterClock::instance();
    // The clock is stopped and its listeners and the frame callbacks are removed first, so nothing
    // calls into the objects deleted below.
    clock->stop();
    clock->dropListenersAfter(clockMark_);
    dropListenersAfter(listenerMark_);
    setPreFrameCallback(nullptr);
    setPostFrameCallback(nullptr);
    // Cleared only while it still names this camera's broadcaster, so a broadcaster published
    // later is kept.
    if (VIEW_BROADCASTER == viewManager_->broadcaster()) {
        VIEW_BROADCASTER = nullptr;
    }
    // What is registered with the camera's broadcaster goes before the camera that owns it.
    for (Model* model : models_) {
        delete model;
    }
    for (Light* light : lights_) {
        delete light;
    }
    delete water_;
    delete directionalShadows_;
    delete deferredPass_;
    delete viewManager_;
    // The music's audio system is closed explicitly before the player object is deleted.
    music_->release();
    delete music_;
    delete forwardPass_;
    delete pointShadows_;
    delete ssao_;
    delete font_;
}

void SceneManager::shadowPass()
{
    directionalShadows_->render(models_, lights_);
    // Every light is passed in; which of them render a cube is left to PointShadows.
    for (Light* light : lights_) {
        pointShadows_->render(models_, *light);
    }
    // Leaves the G-buffer bound, so whatever is drawn before render goes into it.
    deferredPass_->bindGBuffer();
}

void SceneManager::render()
{
    renderScene();
    // The scroll clock starts with the first text drawn, not with the construction.
    static const std::int64_t SCROLL_START_MS = nowMs();
    // Example: 3000 ms after the first text the greeting sits at x = 2 - 3000 /
    // SCROLL_MS_PER_UNIT, moving left one unit every SCROLL_MS_PER_UNIT milliseconds.
    const double elapsed = static_cast<double>(static_cast<std::uint64_t>(nowMs() - SCROLL_START_MS));
    drawText(static_cast<float>(TEXT_START_X - elapsed / SCROLL_MS_PER_UNIT));
}

// Uses the caller's text position instead of the scroll clock.
void SceneManager::render(float textX)
{
    renderScene();
    drawText(textX);
}

void SceneManager::renderScene()
{
    // The water is drawn while the G-buffer is still bound, before it is unbound and read.
    water_->draw();
    deferredPass_->unbind();
    ssao_->render(deferredPass_->gBuffer(), *viewManager_);
    // Clears the bound target's colour and depth between the SSAO pass and the deferred lighting.
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    deferredPass_->render(*directionalShadows_, lights_, *viewManager_, *pointShadows_, *ssao_);
    // Any debug view skips the forward pass and the point-light markers.
    if (viewManager_->debugView() == 0) {
        forwardPass_->draw(models_, *viewManager_, *directionalShadows_, lights_, *pointShadows_);
        for (Light* light : lights_) {
            // Only point lights draw themselves; the directional lights draw nothing here.
            if (light->type() == LIGHT_TYPE_POINT) {
                light->draw();
            }
        }
    }
}

void SceneManager::drawText(float x)
{
    // Depth is cleared so the text draws over the scene rather than behind it.
    glClear(GL_DEPTH_BUFFER_BIT);
    font_->draw(x, TEXT_Y, std::string(GREETING_TEXT));
}
