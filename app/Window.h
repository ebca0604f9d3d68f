// Opens the GLFW window with its OpenGL 4.3 core context and readies the process for the show.
// The handle lives in WINDOW; a Window object owns nothing of its own.
#pragma once

struct GLFWwindow;

constexpr double CURSOR_CENTRE_X = 960.0;
constexpr double CURSOR_CENTRE_Y = 540.0;
constexpr int FRAME_RATE = 60;

class Window {
public:
    Window(int* argc, char** argv, int width, int height);
    void run();
};

void onGlfwError(int code, const char* description);
void onKey(GLFWwindow* window, int key, int scancode, int action, int mods);
void onCursorPos(GLFWwindow* window, double x, double y);
