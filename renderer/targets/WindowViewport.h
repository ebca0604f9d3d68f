// The window's fixed size, to which every off-screen pass returns the viewport whatever size the
// window really has.
#pragma once

#include "app/ShowSize.h"

constexpr int WINDOW_VIEWPORT_WIDTH = SHOW_WIDTH;
constexpr int WINDOW_VIEWPORT_HEIGHT = SHOW_HEIGHT;
