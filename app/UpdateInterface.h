// Base of every live object: its constructor registers the object's input, per-frame and
// matrix operations; later calls reach the most derived overrides.
#pragma once

#include "app/Matrix.h"

class ViewBroadcaster;

class UpdateInterface {
public:
    // Registers keys, cursor and frames only: for the camera, which produces the matrices.
    UpdateInterface();
    // Also registers viewChanged and projectionChanged with the broadcaster (not null).
    explicit UpdateInterface(ViewBroadcaster* broadcaster);
    UpdateInterface(const UpdateInterface&) = delete;
    UpdateInterface& operator=(const UpdateInterface&) = delete;
    virtual ~UpdateInterface() = default;

    virtual void keyPressed(int key, int scancode, int mods) = 0;
    virtual void keyReleased(int key, int scancode, int mods) = 0;
    virtual void mouseMoved(double x, double y) = 0;
    virtual void perFrame() = 0;
    virtual void viewChanged(Matrix) {}
    virtual void projectionChanged(Matrix) {}
};
