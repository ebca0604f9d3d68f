/*
 * Holds the process-wide listener lists behind thin add, mark, drop and dispatch functions. Scene
 * set-up adds listeners, and dispatch calls them in order of addition. A scene that is torn down
 * pairs a markListeners taken before its set-up with dropListenersAfter, which takes off exactly
 * the listeners it added.
 */
#include "app/Listeners.h"

#include <utility>

#include "app/ListenerCalls.h"

ProcessWide<std::vector<KeyListener>> KEY_PRESS_LISTENERS;
ProcessWide<std::vector<KeyListener>> KEY_RELEASE_LISTENERS;
ProcessWide<std::vector<MouseMoveListener>> MOUSE_MOVE_LISTENERS;
ProcessWide<std::vector<FrameListener>> PER_FRAME_LISTENERS;
ProcessWide<FrameListener> PRE_FRAME_CALLBACK;
ProcessWide<FrameListener> POST_FRAME_CALLBACK;

// Each add appends, so order of addition is dispatch order, and the same callable added twice is
// called twice.
void addKeyPressListener(KeyListener listener) { KEY_PRESS_LISTENERS->push_back(std::move(listener)); }
void addKeyReleaseListener(KeyListener listener) { KEY_RELEASE_LISTENERS->push_back(std::move(listener)); }
void addMouseMoveListener(MouseMoveListener listener) { MOUSE_MOVE_LISTENERS->push_back(std::move(listener)); }
void addPerFrameListener(FrameListener listener) { PER_FRAME_LISTENERS->push_back(std::move(listener)); }
// Setting replaces any earlier callback instead of appending, so these two are outside what a
// ListenerMark covers.
void setPreFrameCallback(FrameListener callback) { *PRE_FRAME_CALLBACK = std::move(callback); }
void setPostFrameCallback(FrameListener callback) { *POST_FRAME_CALLBACK = std::move(callback); }

ListenerMark markListeners()
{
    return {KEY_PRESS_LISTENERS->size(), KEY_RELEASE_LISTENERS->size(), MOUSE_MOVE_LISTENERS->size(),
        PER_FRAME_LISTENERS->size()};
}

void dropListenersAfter(const ListenerMark& mark)
{
    dropAfter(*KEY_PRESS_LISTENERS, mark.keyPress);
    dropAfter(*KEY_RELEASE_LISTENERS, mark.keyRelease);
    dropAfter(*MOUSE_MOVE_LISTENERS, mark.mouseMove);
    dropAfter(*PER_FRAME_LISTENERS, mark.perFrame);
}

// A listener added during a dispatch waits for the next dispatch, because callEach stops at the
// length it saw on entry.
void dispatchKeyPress(int key, int scancode, int mods) { callEach(*KEY_PRESS_LISTENERS, key, scancode, mods); }
void dispatchKeyRelease(int key, int scancode, int mods) { callEach(*KEY_RELEASE_LISTENERS, key, scancode, mods); }
void dispatchMouseMove(double x, double y) { callEach(*MOUSE_MOVE_LISTENERS, x, y); }
void runPerFrameListeners() { callEach(*PER_FRAME_LISTENERS); }
