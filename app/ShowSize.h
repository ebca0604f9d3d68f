// The show's one size: the window it asks for, its render targets and the viewport the
// off-screen passes return to (the targets do not follow the window).
#pragma once

constexpr int SHOW_WIDTH = 1920;
constexpr int SHOW_HEIGHT = 1080;
