// Ends the process the way the show does, from inside the main loop while the clock threads are
// busy calling listeners: `exit_probe timed|escape <frames>`.
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/gl/GlLoader.h"
#include <GLFW/glfw3.h>

#include "app/Listeners.h"
#include "app/MainLoop.h"
#include "app/MasterClock.h"
#include "app/Window.h"

namespace {

// Heap state the tick listeners keep changing until the very end, as the scene's objects do.
struct BusyState {
    std::vector<double> values = std::vector<double>(64, 1.0);
};

constexpr int MIPMAPPED_SIZE = 64;

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        return 2;
    }
    const bool escape = std::strcmp(argv[1], "escape") == 0;
    const int frames = std::atoi(argv[2]);

    Window window(&argc, argv, 1920, 1080);
    // The show's first mipmaps leave the driver holding blocks that only its static data point to.
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    const std::vector<unsigned char> pixels(MIPMAPPED_SIZE * MIPMAPPED_SIZE * 4, 255);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, MIPMAPPED_SIZE, MIPMAPPED_SIZE, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glGenerateMipmap(GL_TEXTURE_2D);
    MasterClock* clock = MasterClock::instance();
    clock->setFrameRate(1000);
    auto* state = new BusyState;
    for (int i = 0; i < 4; ++i) {
        clock->addTickListener([state](int ms) {
            for (double& v : state->values) {
                v = v * 0.999 + ms;
            }
            countTick(ms);
        });
    }
    clock->addRateListener(countTick);

    int frame = 0;
    setPreFrameCallback([&frame, frames, escape] {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        if (++frame < frames) {
            return;
        }
        if (escape) {
            onKey(WINDOW, GLFW_KEY_ESCAPE, 0, GLFW_PRESS, 0);
        } else {
            onTimedExit();
        }
    });
    setPostFrameCallback([] {});
    clock->start();
    window.run();
    return 1;
}
