// Program entry: builds the show, which runs until the process ends inside the main loop.
#include "app/ShowEntry.h"

#include "app/ShowSize.h"
#include "scene/SceneManager.h"

int runShow(int argc, char** argv)
{
    SceneManager scene(&argc, argv, SHOW_WIDTH, SHOW_HEIGHT, 0.1f, 1000.0f);
    return 0;
}

int main(int argc, char** argv)
{
    return runShow(argc, argv);
}
