// Rigid-body motion state integrated on each clock tick. The tick thread, movement threads and
// the main thread share it, so every operation reads and writes whole vectors under its lock.
#pragma once

#include <mutex>

#include "app/Vector4.h"

class StateVector {
public:
    StateVector() = default;
    StateVector(const StateVector&) = delete;
    StateVector& operator=(const StateVector&) = delete;

    void update(int ms);
    // An airborne object under gravity takes no force.
    void setForce(Vector4 force);
    void setEnabled(bool enabled);
    void setGravity(bool gravity);
    void setPosition(Vector4 position);
    void setRotation(Vector4 rotation);
    Vector4 position() const;
    Vector4 rotation() const;
    Vector4 velocity() const;

private:
    mutable std::mutex mutex_;
    Vector4 position_;
    Vector4 rotation_;
    Vector4 velocity_;
    Vector4 angularVelocity_;
    Vector4 acceleration_;
    Vector4 angularAcceleration_;
    Vector4 force_;
    Vector4 torque_;
    float mass_ = 1.0f;
    bool enabled_ = false;
    bool grounded_ = false;
    bool gravity_ = false;
};
