// One of the scene's lights: a fire effect with its own transform block (placement, light view,
// shadow projection), a type, a colour, a shadow flag and a day time that turns the directional
// lights about the X axis once per simulated day.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>

#include "app/TransformBlock.h"
#include "app/Vector4.h"
#include "renderer/drawables/Effect.h"

constexpr int LIGHT_TYPE_DIRECTIONAL_CAMERA = 0;
constexpr int LIGHT_TYPE_DIRECTIONAL_MAP = 1;
constexpr int LIGHT_TYPE_POINT = 2;

class Light : public Effect {
public:
    Light(ViewBroadcaster* broadcaster, TransformBlock lightBlock, int type, int effectMode, Vector4 colour,
        bool castsShadow);

    // Tick listener: advances the day time and, for the directional types, turns the light view.
    void update(int ms);
    void draw() override;

    // The block the shadow and lighting programs use: for every type but 1 the light view
    // follows the camera's position.
    TransformBlock shadowTransform() const;
    // The translation of the light block's model matrix.
    Vector4 position();
    Vector4& colour() { return colour_; }
    float farPlane() const;
    int type() const { return type_; }
    bool castsShadow() const { return castsShadow_; }
    std::uint64_t lightDayTime() const { return dayTime_.load(std::memory_order_relaxed); }

private:
    // The whole block, its view as one tick left it.
    TransformBlock lightBlockCopy() const;

    // The view (matrix 1) is rewritten by the tick thread under viewMutex_; the rest is fixed.
    TransformBlock lightBlock_;
    Vector4 position_;
    int type_;
    Vector4 colour_;
    std::atomic<std::uint64_t> dayTime_{0};
    bool castsShadow_;
    mutable std::mutex viewMutex_;
};
