// Frame-time benchmark of the real scene: warm-up frames, then measured frames of five kinds
// (free-running frames; the two callbacks and the listeners, each between glFinish calls; the
// passes, each between glFinish calls, by wall time and by the CPU time of all threads; the
// passes inside GL_TIME_ELAPSED queries). Prints the median and spread of every time, the start-up
// (each construction step, then each pass of the first frame between glFinish calls, then the
// second frame) and the peak memory as a table, and writes them as CSV:
//   frame_benchmark [--warm-up N] [--frames N] [--csv FILE]     (run from build/stage/bin)
#include <array>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <string>
#include <sys/resource.h>
#include <thread>
#include <vector>

#include "platform/gl/GlLoader.h"

#include "app/Listeners.h"
#include "app/MainLoop.h"
#include "bench/ResultTable.h"
#include "bench/ScenePasses.h"
#include "bench/StepTimers.h"
#include "scene/SceneManager.h"

namespace {

const char* const START_UP = "start-up";
const char* const FREE_FRAMES = "frames, free-running";
const char* const FINISHED_PASSES = "passes, glFinish on both sides";

// Taken during static initialisation, as the floor tool takes its process start.
const double PROCESS_START_MS = clockMs();

struct Options {
    int warmUp = 5;
    int frames = 30;
    std::string csvPath;
};

bool parseOptions(int argc, char** argv, Options& options)
{
    for (int i = 1; i < argc; ++i) {
        const bool hasValue = i + 1 < argc;
        if (hasValue && std::strcmp(argv[i], "--warm-up") == 0) {
            options.warmUp = std::atoi(argv[++i]);
        } else if (hasValue && std::strcmp(argv[i], "--frames") == 0) {
            options.frames = std::atoi(argv[++i]);
        } else if (hasValue && std::strcmp(argv[i], "--csv") == 0) {
            options.csvPath = argv[++i];
        } else {
            return false;
        }
    }
    // The first frame is always run apart, so at least one warm-up frame is.
    return options.warmUp >= 1 && options.frames >= 1;
}

double oneMinuteLoad()
{
    double load[3] = {};
    return getloadavg(load, 3) > 0 ? load[0] : -1.0;
}

double peakMemoryMiB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void timeFreeFrames(int frames, ResultTable& table)
{
    std::vector<double> samples;
    for (int f = 0; f < frames; ++f) {
        const double start = clockMs();
        runFrame(WINDOW);
        samples.push_back(clockMs() - start);
    }
    table.add(FREE_FRAMES, "frame", "ms", summarise(samples));
}

// The real runFrame with each callback between two glFinish calls: the two callbacks, the
// per-frame listeners between them, the swap and poll after them, and the whole frame.
void timeCallbacks(int frames, ResultTable& table)
{
    const FrameListener shadow = PRE_FRAME_CALLBACK;
    const FrameListener render = POST_FRAME_CALLBACK;
    // Consecutive marks bound the parts; the first and the last bound the frame.
    enum { SHADOW_START, SHADOW_END, RENDER_START, RENDER_END, FRAME_END, MARK_COUNT };
    const char* const parts[] = {"shadow callback", "per-frame listeners", "render callback", "swap and poll"};
    constexpr std::size_t PART_COUNT = MARK_COUNT - 1;
    std::array<double, MARK_COUNT> marks{};
    setPreFrameCallback([&marks, shadow] {
        glFinish();
        marks[SHADOW_START] = clockMs();
        shadow();
        glFinish();
        marks[SHADOW_END] = clockMs();
    });
    setPostFrameCallback([&marks, render] {
        glFinish();
        marks[RENDER_START] = clockMs();
        render();
        glFinish();
        marks[RENDER_END] = clockMs();
    });

    std::array<std::vector<double>, PART_COUNT> samples;
    std::vector<double> wholes;
    for (int f = 0; f < frames; ++f) {
        runFrame(WINDOW);
        marks[FRAME_END] = clockMs();
        for (std::size_t k = 0; k < PART_COUNT; ++k) {
            samples[k].push_back(marks[k + 1] - marks[k]);
        }
        wholes.push_back(marks[FRAME_END] - marks[SHADOW_START]);
    }
    setPreFrameCallback(shadow);
    setPostFrameCallback(render);

    const std::string section = "callbacks, glFinish on both sides";
    for (std::size_t k = 0; k < PART_COUNT; ++k) {
        table.add(section, parts[k], "ms", summarise(samples[k]));
    }
    table.add(section, "frame", "ms", summarise(wholes));
}

// Runs frames of the steps through time(steps), which gives the milliseconds of each step; the
// section also gets the sum of the steps and the wall-clock time of the whole frame.
template <typename Timer>
void timePasses(const std::vector<FrameStep>& steps, int frames, const std::string& section, Timer time,
    ResultTable& table)
{
    std::vector<std::vector<double>> samples(steps.size());
    std::vector<double> sums;
    std::vector<double> walls;
    for (int f = 0; f < frames; ++f) {
        const double start = clockMs();
        const std::vector<double> times = time(steps);
        walls.push_back(clockMs() - start);
        double sum = 0.0;
        for (std::size_t k = 0; k < times.size(); ++k) {
            samples[k].push_back(times[k]);
            sum += times[k];
        }
        sums.push_back(sum);
    }
    for (std::size_t k = 0; k < steps.size(); ++k) {
        table.add(section, steps[k].name, "ms", summarise(samples[k]));
    }
    table.add(section, "sum of the passes", "ms", summarise(sums));
    table.add(section, "frame, wall clock", "ms", summarise(walls));
}

} // namespace

int main(int argc, char** argv)
{
    Options options;
    if (!parseOptions(argc, argv, options)) {
        std::cerr << "usage: frame_benchmark [--warm-up N (>= 1)] [--frames N (>= 1)] [--csv FILE]\n";
        return 2;
    }
    ResultTable table;
    table.add("machine", "processors", "", static_cast<double>(std::thread::hardware_concurrency()));
    table.add("machine", "load average (1 min) at start", "", oneMinuteLoad());

    // The main loop then returns at once and the constructor comes back with the scene built.
    // The scene is never destroyed, as in the show: the clock threads use it until the exit.
    EXIT_REQUESTED = true;
    ConstructionTimes construction;
    const SceneManager* scene =
        new SceneManager(&argc, argv, 1920, 1080, 0.1f, 1000.0f, SceneClock::Running, construction.runner());
    const double built = clockMs();
    // The first frame pass by pass, so that what is done once at a first draw shows where it falls.
    const std::vector<FrameStep> steps = scenePasses(*scene);
    const std::vector<double> firstPasses = runFinished(steps);
    const double firstFrame = clockMs();
    runFrame(WINDOW);
    const double secondFrame = clockMs();

    table.add(START_UP, "scene construction", "ms", built - PROCESS_START_MS);
    table.add(START_UP, "first frame", "ms", firstFrame - built);
    table.add(START_UP, "start to first frame", "ms", firstFrame - PROCESS_START_MS);
    table.add(START_UP, "second frame, free-running", "ms", secondFrame - firstFrame);
    for (const auto& [step, ms] : construction.steps()) {
        table.add(START_UP, "construction: " + step, "ms", ms);
    }
    for (std::size_t k = 0; k < steps.size(); ++k) {
        table.add(START_UP, "first frame: " + steps[k].name, "ms", firstPasses[k]);
    }

    // The first and the second frame count among the warm-up frames.
    for (int f = 2; f < options.warmUp; ++f) {
        runFrame(WINDOW);
    }
    timeFreeFrames(options.frames, table);
    timeCallbacks(options.frames, table);
    timePasses(steps, options.frames, FINISHED_PASSES, runFinished, table);
    timePasses(steps, options.frames, "passes, CPU time of all threads, glFinish on both sides", runFinishedCpu, table);
    TimerQueries queries(steps.size());
    timePasses(steps, options.frames, "passes, GL_TIME_ELAPSED queries, no glFinish",
        [&queries](const std::vector<FrameStep>& s) { return queries.run(s); }, table);

    table.add("memory", "peak resident (ru_maxrss)", "MiB", peakMemoryMiB());
    table.add("machine", "load average (1 min) at end", "", oneMinuteLoad());

    std::cout << "\nFrame benchmark: " << options.warmUp << " warm-up frames, " << options.frames
              << " measured frames per section; renderer " << reinterpret_cast<const char*>(glGetString(GL_RENDERER))
              << "\n";
    table.print(std::cout);
    table.printShares(std::cout, FREE_FRAMES, FINISHED_PASSES);
    if (!options.csvPath.empty()) {
        std::ofstream csv(options.csvPath);
        table.writeCsv(csv);
        if (!csv) {
            std::cerr << "cannot write " << options.csvPath << "\n";
            return 1;
        }
    }
    return 0;
}
