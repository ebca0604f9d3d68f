#include "tests/support/GlContext.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include <GLFW/glfw3.h>

namespace {

// A failed assertion in an environment's set-up makes GoogleTest skip every test, and CTest counts
// skipped tests as passing: without a context the process ends with a failure instead.
[[noreturn]] void failWithoutContext(const char* what)
{
    std::fprintf(stderr, "%s\n", what);
    std::exit(EXIT_FAILURE);
}

GLFWwindow* createHiddenContext()
{
    if (!glfwInit()) {
        return nullptr;
    }
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 4);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 3);
    glfwWindowHint(GLFW_OPENGL_PROFILE, GLFW_OPENGL_CORE_PROFILE);
    glfwWindowHint(GLFW_VISIBLE, GLFW_FALSE);
    GLFWwindow* window = glfwCreateWindow(64, 64, "sablewick-tests", nullptr, nullptr);
    if (window == nullptr) {
        glfwTerminate();
    }
    return window;
}

} // namespace

void GlEnvironment::SetUp()
{
    glfwSetErrorCallback([](int code, const char* description) { std::fprintf(stderr, "GLFW error 0x%X: %s\n", code, description); });
    // In full parallel runs about one test process in a few hundred has found no context at the
    // first attempt; the attempt is repeated, with GLFW's reasons on standard error.
    constexpr int ATTEMPTS = 3;
    for (int attempt = 0; attempt < ATTEMPTS && window_ == nullptr; ++attempt) {
        if (attempt > 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
        }
        window_ = createHiddenContext();
    }
    if (window_ == nullptr) {
        failWithoutContext("cannot create a hidden 4.3 core context (is there an X display? run under xvfb-run)");
    }
    // Kept to the end of the process, as the show keeps its own: ending GLFW unloads the driver,
    // and the blocks its data held would then read as leaks of no known library.
    glfwMakeContextCurrent(window_);
}

Rgba readPixel(int x, int y)
{
    Rgba pixel{};
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, &pixel);
    return pixel;
}
