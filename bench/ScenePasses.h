// The scene's frame split into its passes, in the order in which the two frame callbacks, the
// per-frame listeners and the main loop run them, so that each pass can be timed on its own.
#pragma once

#include <functional>
#include <string>
#include <vector>

class SceneManager;

struct FrameStep {
    std::string name;
    std::function<void()> run;
};

// The steps of one frame of the built scene in the free camera's default debug view.
std::vector<FrameStep> scenePasses(const SceneManager& scene);
