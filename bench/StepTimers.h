// Two ways of timing the steps of a frame: wall-clock time with the pipeline drained on both
// sides of each step, and GL_TIME_ELAPSED queries with the pipeline left to run.
#pragma once

#include <vector>

#include "bench/ScenePasses.h"
#include "platform/gl/GlLoader.h"

// Milliseconds of steady-clock time since an arbitrary start.
double clockMs();

// Runs every step once, each between two glFinish calls: the milliseconds of each step.
std::vector<double> runFinished(const std::vector<FrameStep>& steps);

// One GL_TIME_ELAPSED query per step; the GL objects live as long as the context.
class TimerQueries {
public:
    explicit TimerQueries(std::size_t count);

    // Runs every step once inside its query, then waits for the results: the milliseconds of
    // each step as the driver counts them.
    std::vector<double> run(const std::vector<FrameStep>& steps);

private:
    std::vector<GLuint> queries_;
};
