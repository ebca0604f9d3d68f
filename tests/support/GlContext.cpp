#include "tests/support/GlContext.h"

#include <GLFW/glfw3.h>

void GlEnvironment::SetUp()
{
    ASSERT_TRUE(glfwInit()) << "no X display: run under xvfb-run";
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 4);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 3);
    glfwWindowHint(GLFW_OPENGL_PROFILE, GLFW_OPENGL_CORE_PROFILE);
    glfwWindowHint(GLFW_VISIBLE, GLFW_FALSE);
    window_ = glfwCreateWindow(64, 64, "sablewick-tests", nullptr, nullptr);
    ASSERT_NE(window_, nullptr) << "cannot create a 4.3 core context";
    glfwMakeContextCurrent(window_);
}

void GlEnvironment::TearDown()
{
    glfwDestroyWindow(window_);
    glfwTerminate();
}

Rgba readPixel(int x, int y)
{
    Rgba pixel{};
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, &pixel);
    return pixel;
}
