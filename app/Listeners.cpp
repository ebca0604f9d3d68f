#include "app/Listeners.h"

#include <utility>

ProcessWide<std::vector<KeyListener>> KEY_PRESS_LISTENERS;
ProcessWide<std::vector<KeyListener>> KEY_RELEASE_LISTENERS;
ProcessWide<std::vector<MouseMoveListener>> MOUSE_MOVE_LISTENERS;
ProcessWide<std::vector<FrameListener>> PER_FRAME_LISTENERS;
ProcessWide<FrameListener> PRE_FRAME_CALLBACK;
ProcessWide<FrameListener> POST_FRAME_CALLBACK;

namespace {

// Each entry is copied before its call, as the lists hold callables by value.
template <typename Listener, typename... Args>
void dispatch(const std::vector<Listener>& listeners, Args... args)
{
    const std::size_t end = listeners.size();
    for (std::size_t i = 0; i < end; ++i) {
        Listener listener = listeners[i];
        listener(args...);
    }
}

} // namespace

void addKeyPressListener(KeyListener listener) { KEY_PRESS_LISTENERS->push_back(std::move(listener)); }
void addKeyReleaseListener(KeyListener listener) { KEY_RELEASE_LISTENERS->push_back(std::move(listener)); }
void addMouseMoveListener(MouseMoveListener listener) { MOUSE_MOVE_LISTENERS->push_back(std::move(listener)); }
void addPerFrameListener(FrameListener listener) { PER_FRAME_LISTENERS->push_back(std::move(listener)); }
void setPreFrameCallback(FrameListener callback) { *PRE_FRAME_CALLBACK = std::move(callback); }
void setPostFrameCallback(FrameListener callback) { *POST_FRAME_CALLBACK = std::move(callback); }

void dispatchKeyPress(int key, int scancode, int mods) { dispatch(*KEY_PRESS_LISTENERS, key, scancode, mods); }
void dispatchKeyRelease(int key, int scancode, int mods) { dispatch(*KEY_RELEASE_LISTENERS, key, scancode, mods); }
void dispatchMouseMove(double x, double y) { dispatch(*MOUSE_MOVE_LISTENERS, x, y); }
void runPerFrameListeners() { dispatch(*PER_FRAME_LISTENERS); }
