// A live scene object drawn as one quad by an effect program in a mode (water, fire, dim fire),
// with a simulated day time advanced by the tick clock.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>

#include "app/TransformBlock.h"
#include "app/UpdateInterface.h"
#include "renderer/programs/EffectShader.h"

class ViewBroadcaster;

constexpr int EFFECT_MODE_WATER = 1;
constexpr int EFFECT_MODE_FIRE = 2;
constexpr int EFFECT_MODE_DIM_FIRE = 3;

// Simulated milliseconds of one day, and per millisecond of clock ticks: a day per 60000 ms.
constexpr std::uint64_t DAY_LENGTH_MS = 86400000;
constexpr std::int64_t DAY_TIME_SCALE = 1440;

// (dayTime + ms x 1440) mod 86400000.
std::uint64_t advancedDayTime(std::uint64_t dayTime, int ms);
// Tick time in seconds, 0 up to just below 60, of a day time.
float dayTimeSeconds(std::uint64_t dayTime);

class Effect : public UpdateInterface {
public:
    Effect(ViewBroadcaster* broadcaster, std::string programName, int mode);

    void keyPressed(int, int, int) override {}
    void keyReleased(int, int, int) override {}
    void mouseMoved(double, double) override {}
    void perFrame() override {}
    void viewChanged(Matrix view) override { transformBlock_.setView(view); }
    void projectionChanged(Matrix projection) override { transformBlock_.setProjection(projection); }
    virtual void draw() = 0;

    // Tick listener (tick thread); the day time is read whole on the main thread.
    void advanceDayTime(int ms);
    std::uint64_t dayTime() const { return dayTime_.load(std::memory_order_relaxed); }
    int mode() const { return mode_; }
    // The camera's view and projection as last broadcast (main thread).
    TransformBlock transformCopy() const { return transformBlock_; }

protected:
    EffectShader& shader() { return shader_; }

private:
    TransformBlock transformBlock_;
    std::atomic<std::uint64_t> dayTime_{0};
    EffectShader shader_;
    int mode_;
};
