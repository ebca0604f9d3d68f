/*
 * Integrates one step per update call by semi-implicit Euler under the object's mutex. Force and
 * torque are divided by mass, and gravity adds to the y acceleration. Velocity is damped unless
 * the object is in free fall, then position and rotation advance by the new velocities.
 */
#include "app/StateVector.h"

namespace {

constexpr float GRAVITY = -9.8f;
constexpr float DAMPING = 0.95f;

} // namespace

void StateVector::update(int ms)
{
    std::lock_guard<std::mutex> lock(mutex_);
    // enabled_ starts false, so nothing moves until setEnabled(true).
    if (!enabled_) {
        return;
    }
    const float dt = ms / 1000.0f;
    acceleration_ = force_.divide(mass_);
    angularAcceleration_ = torque_.divide(mass_);
    const float g = gravity_ ? GRAVITY : 0.0f;
    // From rest in free fall with ms = 5: dt = 0.005, dv.y = -9.8 * 0.005 = -0.049, and position y
    // drops by 0.049 * 0.005 = 0.000245.
    const Vector4 dv(acceleration_.x() * dt, (acceleration_.y() + g) * dt, acceleration_.z() * dt, 1.0f);
    const bool freeFall = gravity_ && !grounded_;
    // On the ground or without gravity, each step keeps 95 % of the velocity, so motion dies away
    // once the force is gone.
    const float damping = freeFall ? 1.0f : DAMPING;
    velocity_ = velocity_.add(dv).scale(damping);
    position_ = position_.add(Vector4(velocity_.x() * dt, velocity_.y() * dt, velocity_.z() * dt, 1.0f));
    angularVelocity_ = angularVelocity_.add(angularAcceleration_.scale(dt));
    rotation_ = rotation_.add(angularVelocity_.scale(dt));
}

void StateVector::setForce(Vector4 force)
{
    std::lock_guard<std::mutex> lock(mutex_);
    force_ = (gravity_ && !grounded_) ? Vector4(0.0f, 0.0f, 0.0f, 1.0f) : force;
}

void StateVector::setEnabled(bool enabled)
{
    std::lock_guard<std::mutex> lock(mutex_);
    enabled_ = enabled;
}

void StateVector::setGravity(bool gravity)
{
    std::lock_guard<std::mutex> lock(mutex_);
    gravity_ = gravity;
}

void StateVector::setPosition(Vector4 position)
{
    std::lock_guard<std::mutex> lock(mutex_);
    position_ = position;
}

void StateVector::setRotation(Vector4 rotation)
{
    std::lock_guard<std::mutex> lock(mutex_);
    rotation_ = rotation;
}

Vector4 StateVector::position() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return position_;
}

Vector4 StateVector::rotation() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return rotation_;
}

Vector4 StateVector::velocity() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return velocity_;
}
