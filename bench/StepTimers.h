// Two ways of timing the steps of a frame: wall-clock time with the pipeline drained on both
// sides of each step, and GL_TIME_ELAPSED queries with the pipeline left to run; and the
// wall-clock time of each step of the scene's construction.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "bench/ScenePasses.h"
#include "platform/gl/GlLoader.h"
#include "scene/SceneManager.h"

// Milliseconds of steady-clock time since an arbitrary start.
double clockMs();

// Milliseconds of CPU time that every thread of the process has used so far.
double processCpuMs();

// Runs every step once, each between two glFinish calls: the milliseconds of each step.
std::vector<double> runFinished(const std::vector<FrameStep>& steps);

// The same, but the CPU milliseconds that all threads (the rasteriser's too) spent on each step:
// the work a step costs, less swayed than its wall time by other processes on a shared machine.
std::vector<double> runFinishedCpu(const std::vector<FrameStep>& steps);

// The milliseconds of each construction step, in the order the scene takes them.
class ConstructionTimes {
public:
    // What the scene takes each step through; the object must outlive the construction.
    ConstructionStepRunner runner();
    const std::vector<std::pair<std::string, double>>& steps() const { return steps_; }

private:
    std::vector<std::pair<std::string, double>> steps_;
};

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
