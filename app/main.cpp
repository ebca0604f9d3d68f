// Program entry: builds the show, which runs until the process ends inside the main loop.
#include "scene/SceneManager.h"

int main(int argc, char** argv)
{
    SceneManager scene(&argc, argv, 1920, 1080, 0.1f, 1000.0f);
    return 0;
}
