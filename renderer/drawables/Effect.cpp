#include "renderer/drawables/Effect.h"

#include <utility>

std::uint64_t advancedDayTime(std::uint64_t dayTime, int ms)
{
    const std::int64_t step = static_cast<std::int64_t>(ms) * DAY_TIME_SCALE;
    return (dayTime + static_cast<std::uint64_t>(step)) % DAY_LENGTH_MS;
}

float dayTimeSeconds(std::uint64_t dayTime)
{
    return static_cast<float>(dayTime) / 1440.0f / 1000.0f;
}

Effect::Effect(ViewBroadcaster* broadcaster, std::string programName, int mode)
    : UpdateInterface(broadcaster), shader_(std::move(programName)), mode_(mode)
{
}

void Effect::advanceDayTime(int ms)
{
    // The tick thread is the only writer, so a plain load and store cannot lose a step.
    dayTime_.store(advancedDayTime(dayTime_.load(std::memory_order_relaxed), ms), std::memory_order_relaxed);
}
