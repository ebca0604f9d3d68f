// Program entry: opens the window through the shell and runs the loop with two frame callbacks
// that clear the screen, until the scene exists to take their place.
#include "app/Listeners.h"
#include "app/MasterClock.h"
#include "app/Window.h"
#include "platform/gl/GlLoader.h"

int main(int argc, char** argv)
{
    Window window(&argc, argv, 1920, 1080);
    setPreFrameCallback([] { glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT); });
    setPostFrameCallback([] { glClear(GL_DEPTH_BUFFER_BIT); });
    MasterClock::instance()->start();
    window.run();
    return 0;
}
