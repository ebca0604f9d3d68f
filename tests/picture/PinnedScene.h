// The show's real scene with its clock held: built once per process from the staged tree, its
// day times set directly and its frames drawn on demand, so that a frame depends on nothing but
// the chosen time and view.
#pragma once

#include "tests/picture/Picture.h"

class SceneManager;

class PinnedScene {
public:
    static PinnedScene& instance();

    // Sets every day time (the lights' and the water's) as if the clock had ticked ms since it
    // started, 0 <= ms < 60000.
    void setTickTime(int ms);
    // One whole frame in a debug view (0 the lit picture), with the text at a fixed place, read
    // back from the window at a sixth of its size (the frame stays in the back buffer).
    Picture frame(int debugView);

private:
    PinnedScene();

    SceneManager* scene_;
};

constexpr int PICTURE_REDUCTION = 6;
