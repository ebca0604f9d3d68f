// Day-time arithmetic shared by the lights and the water.
#include <cstdint>

#include <gtest/gtest.h>

#include "renderer/drawables/Effect.h"

TEST(DayTimeTest, TwelveThousandTicksOfFiveMillisecondsMakeOneDay)
{
    for (const std::uint64_t start : {std::uint64_t{0}, std::uint64_t{7200}, DAY_LENGTH_MS - 1}) {
        std::uint64_t dayTime = start;
        for (int tick = 0; tick < 12000; ++tick) {
            dayTime = advancedDayTime(dayTime, 5);
            ASSERT_LT(dayTime, DAY_LENGTH_MS);
        }
        EXPECT_EQ(dayTime, start);
    }
    EXPECT_EQ(advancedDayTime(0, 5), 7200u);
}

TEST(DayTimeTest, WrapsAtTheEndOfTheDay)
{
    EXPECT_EQ(advancedDayTime(DAY_LENGTH_MS - 7200, 5), 0u);
    EXPECT_EQ(advancedDayTime(DAY_LENGTH_MS - 1440, 5), 5760u);
}

TEST(DayTimeTest, SecondsRunFromZeroToJustUnderSixty)
{
    struct Case {
        std::uint64_t dayTime;
        float seconds;
    };
    const Case cases[] = {
        {0, 0.0f},
        {DAY_LENGTH_MS / 2, 30.0f},
        {DAY_LENGTH_MS / 4, 15.0f},
        // The last day time a tick of whole milliseconds reaches.
        {DAY_LENGTH_MS - 1440, 59.999f},
        // Single precision cannot tell one millisecond before the end from the end itself.
        {DAY_LENGTH_MS - 1, 60.0f},
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(dayTimeSeconds(c.dayTime), c.seconds) << c.dayTime;
    }
    EXPECT_LT(dayTimeSeconds(DAY_LENGTH_MS - 1440), 60.0f);
}
