// Builds the real scene with its clock running, draws a frame, destroys the scene while the clock
// threads run, then calls every list the scene had filled again: `scene_teardown`, run from the
// stage's bin folder. Exits 0 when the lists hold nothing of the scene and the clock calls none of
// its listeners; a thread or dispatch that reaches a freed object shows under the sanitizers.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <iterator>
#include <mutex>
#include <thread>

#include "platform/gl/GlLoader.h"
#include <GLFW/glfw3.h>

#include "app/Listeners.h"
#include "app/MainLoop.h"
#include "app/MasterClock.h"
#include "app/ViewBroadcaster.h"
#include "scene/SceneManager.h"

namespace {

// Long enough for the clock threads to run their listeners many times over.
constexpr auto TICKING = std::chrono::milliseconds(200);

std::int32_t ticksCounted()
{
    std::lock_guard<std::mutex> lock(*TICK_COUNTER_MUTEX);
    return TICK_COUNTER;
}

} // namespace

int main(int argc, char** argv)
{
    const std::size_t listenersBefore[] = {KEY_PRESS_LISTENERS->size(), KEY_RELEASE_LISTENERS->size(),
        MOUSE_MOVE_LISTENERS->size(), PER_FRAME_LISTENERS->size()};
    {
        // The main loop then returns at once and the constructor comes back with the scene built.
        EXIT_REQUESTED = true;
        SceneManager scene(&argc, argv, 1920, 1080, 0.1f, 1000.0f);
        // A held key runs a movement thread on the camera while the scene goes.
        dispatchKeyPress(GLFW_KEY_W, 0, 0);
        runFrame(WINDOW);
        std::this_thread::sleep_for(TICKING);
    }
    int status = 0;
    const std::size_t listenersAfter[] = {KEY_PRESS_LISTENERS->size(), KEY_RELEASE_LISTENERS->size(),
        MOUSE_MOVE_LISTENERS->size(), PER_FRAME_LISTENERS->size()};
    if (!std::equal(std::begin(listenersBefore), std::end(listenersBefore), std::begin(listenersAfter))) {
        std::printf("the input or per-frame lists keep entries of the destroyed scene\n");
        status = 1;
    }
    // The window's rate listener counts ticks while the clock calls the scene's listeners.
    const std::int32_t ticks = ticksCounted();
    std::this_thread::sleep_for(TICKING);
    if (ticksCounted() != ticks) {
        std::printf("the clock still calls listeners of the destroyed scene\n");
        status = 1;
    }
    if (VIEW_BROADCASTER != nullptr) {
        std::printf("the view broadcaster of the destroyed scene is still published\n");
        status = 1;
    }
    // Whatever is left on the lists runs once more; anything of the scene among it shows under the
    // sanitizers.
    dispatchKeyPress(GLFW_KEY_D, 0, 0);
    dispatchKeyRelease(GLFW_KEY_D, 0, 0);
    dispatchMouseMove(100.0, 540.0);
    runPerFrameListeners();
    MasterClock::instance()->start();
    std::this_thread::sleep_for(TICKING);
    return status;
}
