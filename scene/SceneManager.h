// The show itself: builds every object in a fixed order, places the lights and the camera,
// supplies the shadow and render frame callbacks, and runs the main loop.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "app/Listeners.h"
#include "app/MasterClock.h"
#include "app/TransformBlock.h"
#include "app/Vector4.h"

class DeferredPass;
class DirectionalShadows;
class Font;
class ForwardPass;
class Light;
class Model;
class MusicPlayer;
class PointShadows;
class SsaoPass;
class ViewBroadcaster;
class ViewManager;
class Water;

// The scrolling text moves one clip-space unit to the left every 3000 ms.
constexpr double SCROLL_MS_PER_UNIT = 3000.0;

// A held clock is never started: every day time stays where the caller sets it (pinned pictures).
enum class SceneClock { Running, Held };

// Takes one named step of the construction: take() itself, or take() between two clock readings
// where a benchmark times the start-up.
using ConstructionStepRunner = std::function<void(const char* step, const std::function<void()>& take)>;

class SceneManager {
public:
    // Does not return while the show runs: the process ends inside the main loop. Each step of the
    // construction goes through runStep where one is given.
    SceneManager(int* argc, char** argv, int width, int height, float near, float far,
        SceneClock clock = SceneClock::Running, const ConstructionStepRunner& runStep = {});
    // Stops the clock and takes the scene's listeners and callbacks off every list before it frees
    // anything: no thread or dispatch reaches a freed object. The clock stays stopped.
    ~SceneManager();
    SceneManager(const SceneManager&) = delete;
    SceneManager& operator=(const SceneManager&) = delete;

    // First in every frame: the shadow maps, then the G-buffer bound for the models.
    void shadowPass();
    // After the models: water, occlusion, lighting, forward parts, fires and the text, scrolled by
    // the time since the first text was drawn.
    void render();
    // The same with the text's left end at textX.
    void render(float textX);

    // The scene's parts, for tools that run and time the passes one by one.
    ViewManager* viewManager() const { return viewManager_; }
    const std::vector<Model*>& models() const { return models_; }
    const std::vector<Light*>& lights() const { return lights_; }
    DeferredPass* deferredPass() const { return deferredPass_; }
    ForwardPass* forwardPass() const { return forwardPass_; }
    DirectionalShadows* directionalShadows() const { return directionalShadows_; }
    PointShadows* pointShadows() const { return pointShadows_; }
    SsaoPass* ssao() const { return ssao_; }
    Water* water() const { return water_; }
    Font* font() const { return font_; }

private:
    void openWindow(int* argc, char** argv, int width, int height);
    void addLights();
    void startClockMusicAndCamera(SceneClock clock, int width, int height, float near, float far);
    // The frame after the models up to the text.
    void renderScene();
    void drawText(float x);

    // The lists' lengths before the scene added to them.
    ListenerMark listenerMark_;
    MasterClock::Mark clockMark_;
    ViewManager* viewManager_ = nullptr;
    std::vector<Model*> models_;
    std::vector<Light*> lights_;
    DeferredPass* deferredPass_ = nullptr;
    ForwardPass* forwardPass_ = nullptr;
    DirectionalShadows* directionalShadows_ = nullptr;
    PointShadows* pointShadows_ = nullptr;
    MusicPlayer* music_ = nullptr;
    SsaoPass* ssao_ = nullptr;
    Water* water_ = nullptr;
    Font* font_ = nullptr;
};

ViewBroadcaster* publishViewBroadcaster(ViewManager* camera);
Light* makeLight(TransformBlock lightBlock, int type, int effectMode, Vector4 colour, bool castsShadow);
