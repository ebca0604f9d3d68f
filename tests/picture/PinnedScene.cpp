#include "tests/picture/PinnedScene.h"

#include "platform/gl/GlLoader.h"
#include <GLFW/glfw3.h>

#include "app/Listeners.h"
#include "app/MainLoop.h"
#include "app/ViewManager.h"
#include "renderer/drawables/Light.h"
#include "scene/SceneManager.h"
#include "scene/Water.h"
#include "tests/support/OutputCapture.h"

namespace {

constexpr int WIDTH = 1920;
constexpr int HEIGHT = 1080;
// The greeting's line across the whole screen.
constexpr float TEXT_X = 0.0f;

// The ms of ticks that take a day time to the one of `ms` ticks since the start.
int ticksTo(std::uint64_t dayTime, int ms)
{
    const std::uint64_t target = static_cast<std::uint64_t>(ms) * DAY_TIME_SCALE;
    return static_cast<int>((target + DAY_LENGTH_MS - dayTime) % DAY_LENGTH_MS / DAY_TIME_SCALE);
}

} // namespace

PinnedScene& PinnedScene::instance()
{
    static PinnedScene* scene = new PinnedScene;
    return *scene;
}

PinnedScene::PinnedScene()
{
    OutputCapture quiet;
    static int argc = 1;
    static char name[] = "picture_tests";
    static char* argv[] = {name, nullptr};
    // The main loop returns at once and the constructor comes back with the scene built.
    EXIT_REQUESTED = true;
    scene_ = new SceneManager(&argc, argv, WIDTH, HEIGHT, 0.1f, 1000.0f, SceneClock::Held);
    // The first frame's shadow pass runs before the camera's first broadcast reaches the lights.
    frame(0);
}

void PinnedScene::setTickTime(int ms)
{
    for (Light* light : scene_->lights()) {
        light->update(ticksTo(light->lightDayTime(), ms));
    }
    Water* water = scene_->water();
    water->advanceDayTime(ticksTo(water->dayTime(), ms));
}

Picture PinnedScene::frame(int debugView)
{
    scene_->viewManager()->keyPressed(GLFW_KEY_1 + debugView, 0, 0);
    scene_->shadowPass();
    runPerFrameListeners();
    scene_->render(TEXT_X);
    glFinish();
    glReadBuffer(GL_BACK);
    return Picture::readBack(WIDTH / PICTURE_REDUCTION, HEIGHT / PICTURE_REDUCTION, PICTURE_REDUCTION);
}
