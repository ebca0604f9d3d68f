// The window's fixed size, to which every off-screen pass returns the viewport whatever size the
// window really has.
#pragma once

constexpr int WINDOW_VIEWPORT_WIDTH = 1920;
constexpr int WINDOW_VIEWPORT_HEIGHT = 1080;
