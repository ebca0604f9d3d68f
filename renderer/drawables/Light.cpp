/*
 * Turns a light with the tick clock: each tick advances its day time and, for types 0 and 1,
 * rebuilds the light view as a rotation about X at the distance its current view sets, written
 * under viewMutex_. shadowTransform copies the block under that lock, then shifts the copy by the
 * camera position except for type 1. Drawing hands the fire program the day time as tick seconds.
 */
#include "renderer/drawables/Light.h"

#include "app/MasterClock.h"

namespace {

// The translation column of a matrix as a point.
Vector4 translationOf(const Matrix& m)
{
    return {m.at(0, 3), m.at(1, 3), m.at(2, 3), 1.0f};
}

} // namespace

Light::Light(ViewBroadcaster* broadcaster, TransformBlock lightBlock, int type, int effectMode, Vector4 colour,
    bool castsShadow)
    : Effect(broadcaster, "fireShader", effectMode), lightBlock_(lightBlock), position_(0.0f, 0.0f, 0.0f, 1.0f),
      type_(type), colour_(colour), castsShadow_(castsShadow)
{
    MasterClock::instance()->addTickListener([this](int ms) { update(ms); });
    position_ = translationOf(lightBlock_.view().inverse());
}

void Light::update(int ms)
{
    const std::uint64_t dayTime = advancedDayTime(dayTime_.load(std::memory_order_relaxed), ms);
    dayTime_.store(dayTime, std::memory_order_relaxed);
    // The unsigned cast also sends negative types here, so only types 0 and 1 turn.
    if (static_cast<unsigned>(type_) > LIGHT_TYPE_DIRECTIONAL_MAP) {
        return;
    }
    // The tick thread is the view's only writer, so it may read it without the lock.
    const float r = translationOf(lightBlock_.view()).length();
    // A quarter day, 21600000, gives 0 degrees; day time 0 gives -90.
    const float angle = static_cast<float>(dayTime) / 86400000.0f * 360.0f - 90.0f;
    const Matrix view = Matrix::inverseTranslation(0.0f, 0.0f, r).multiply(Matrix::inverseRotationX(angle));
    std::lock_guard<std::mutex> lock(viewMutex_);
    lightBlock_.setView(view);
}

void Light::draw()
{
    shader().draw(*this, dayTimeSeconds(lightDayTime()));
}

TransformBlock Light::lightBlockCopy() const
{
    std::lock_guard<std::mutex> lock(viewMutex_);
    return lightBlock_;
}

TransformBlock Light::shadowTransform() const
{
    TransformBlock block = lightBlockCopy();
    if (type_ == LIGHT_TYPE_DIRECTIONAL_MAP) {
        return block;
    }
    // The camera view's inverse holds the camera's world position in its translation column.
    const Vector4 camera = translationOf(transformCopy().view().inverse());
    block.setView(block.view().multiply(Matrix::inverseTranslation(camera.x(), camera.y(), camera.z())));
    return block;
}

Vector4 Light::position()
{
    position_ = translationOf(lightBlock_.model());
    return position_;
}

float Light::farPlane() const
{
    return perspectiveFarPlane(lightBlock_.projection());
}
