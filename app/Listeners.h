// Process-wide input and per-frame listener lists and the two frame callbacks.
// Filled during scene set-up, dispatched on the main thread in order of addition. Like the objects
// they call, they are never torn down: the show ends with everything alive. A scene that is torn
// down takes off what it added. They are usable before any initialiser runs, so static objects of
// any file may register.
#pragma once

#include <cstddef>
#include <functional>
#include <vector>

#include "app/ProcessWide.h"

using KeyListener = std::function<void(int, int, int)>;
using MouseMoveListener = std::function<void(double, double)>;
using FrameListener = std::function<void()>;

extern ProcessWide<std::vector<KeyListener>> KEY_PRESS_LISTENERS;
extern ProcessWide<std::vector<KeyListener>> KEY_RELEASE_LISTENERS;
extern ProcessWide<std::vector<MouseMoveListener>> MOUSE_MOVE_LISTENERS;
extern ProcessWide<std::vector<FrameListener>> PER_FRAME_LISTENERS;
extern ProcessWide<FrameListener> PRE_FRAME_CALLBACK;
extern ProcessWide<FrameListener> POST_FRAME_CALLBACK;

void addKeyPressListener(KeyListener listener);
void addKeyReleaseListener(KeyListener listener);
void addMouseMoveListener(MouseMoveListener listener);
void addPerFrameListener(FrameListener listener);
void setPreFrameCallback(FrameListener callback);
void setPostFrameCallback(FrameListener callback);

// The lengths of the four listener lists at one moment.
struct ListenerMark {
    std::size_t keyPress = 0;
    std::size_t keyRelease = 0;
    std::size_t mouseMove = 0;
    std::size_t perFrame = 0;
};
ListenerMark markListeners();
// Takes off every listener added after the mark. Not from inside a dispatch.
void dropListenersAfter(const ListenerMark& mark);

void dispatchKeyPress(int key, int scancode, int mods);
void dispatchKeyRelease(int key, int scancode, int mods);
void dispatchMouseMove(double x, double y);
void runPerFrameListeners();
