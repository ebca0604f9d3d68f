/*
 * Sets up GLFW and an OpenGL 4.3 core context in a maximised window, aborting if the window cannot
 * be created. It then loads GL, enables depth testing, hides the cursor, and gives the master
 * clock its frame rate and a timed exit. The free functions are the GLFW callbacks: keys go to the
 * dispatchers, Escape tears down GLFW and exits, and cursor moves are dispatched and then
 * recentred.
 */
#include "app/Window.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>

#include "platform/gl/GlLoader.h"
#include <GLFW/glfw3.h>

#include "app/Listeners.h"
#include "app/MainLoop.h"
#include "app/MasterClock.h"
#include "platform/os/CurrentDirectory.h"
#include "platform/os/LoadedModules.h"

namespace {

constexpr std::size_t DIRECTORY_BUFFER_SIZE = 1024;
constexpr std::size_t ERROR_BUFFER_SIZE = 1024;

void printWorkingDirectory()
{
    char directory[DIRECTORY_BUFFER_SIZE];
    std::memset(directory, 0, sizeof directory);
    // A failed lookup prints an empty directory.
    if (!currentDirectory(directory, sizeof directory)) {
        directory[0] = '\0';
    }
    std::cout << "Working directory: " << directory << std::endl;
}

} // namespace

Window::Window(int*, char**, int width, int height)
{
    printWorkingDirectory();

    glfwInit();
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 4);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 3);
    glfwWindowHint(GLFW_OPENGL_PROFILE, GLFW_OPENGL_CORE_PROFILE);
    glfwWindowHint(GLFW_MAXIMIZED, GLFW_TRUE);
    // Set before glfwCreateWindow, so a creation failure is reported before the abort.
    glfwSetErrorCallback(onGlfwError);

    WINDOW = glfwCreateWindow(width, height, "Sablewick", nullptr, nullptr);
    if (WINDOW == nullptr) {
        std::abort();
    }
    glfwMakeContextCurrent(WINDOW);
    glfwSetKeyCallback(WINDOW, onKey);
    glfwSetCursorPosCallback(WINDOW, onCursorPos);
    // With a swap interval of 0, buffer swaps do not wait for vertical sync.
    glfwSwapInterval(0);

    // Loader and version failures are only printed, and construction goes on.
    if (initGlLoader() != 0) {
        std::cout << "failed to initialize OpenGL\n" << std::endl;
    }
    if (!isGlVersionSupported(3, 2)) {
        std::cout << "OpenGL 3.2 not supported\n" << std::endl;
    }
    std::printf("OpenGL: %s\nGLSL: %s\nVendor: %s\n", glText(GL_VERSION), glText(GL_SHADING_LANGUAGE_VERSION),
        glText(GL_VENDOR));

    glClearDepth(1.0);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);

    // The cursor is hidden, not captured; onCursorPos keeps pulling it back to the fixed centre of
    // 960 by 540, whatever the window size.
    glfwSetInputMode(WINDOW, GLFW_CURSOR, GLFW_CURSOR_HIDDEN);

    MasterClock* clock = MasterClock::instance();
    clock->setFrameRate(FRAME_RATE);
    clock->addRateListener(countTick);

    // Schedules onTimedExit for DEMO_DURATION_MS after now.
    TIMED_EVENTS->push(TimedEvent{static_cast<std::uint64_t>(nowMs()) + DEMO_DURATION_MS, onTimedExit});
}

void Window::run()
{
    mainLoop();
}

void onGlfwError(int code, const char* description)
{
    char text[ERROR_BUFFER_SIZE];
    std::snprintf(text, sizeof text, "GLFW [0x%Xu] %s\n", static_cast<unsigned>(code), description);
    std::cerr << text << std::endl;
}

void onKey(GLFWwindow*, int key, int, int action, int)
{
    // Only press and release are handled, so GLFW_REPEAT events from a held key are dropped;
    // scancode and mods are passed on as 0.
    if (action == GLFW_PRESS) {
        if (key == GLFW_KEY_ESCAPE) {
            keepLoadedModules();
            glfwDestroyWindow(WINDOW);
            glfwTerminate();
            EXIT_REQUESTED = true;
            exitProgram();
        }
        dispatchKeyPress(key, 0, 0);
    } else if (action == GLFW_RELEASE) {
        dispatchKeyRelease(key, 0, 0);
    }
}

void onCursorPos(GLFWwindow*, double x, double y)
{
    dispatchMouseMove(x, y);
    glfwSetCursorPos(WINDOW, CURSOR_CENTRE_X, CURSOR_CENTRE_Y);
}
