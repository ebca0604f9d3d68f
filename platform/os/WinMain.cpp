// Windows entry point of the windowed program: hands the run-time's arguments to the show.
#ifdef _WIN32
#include <stdlib.h>
#include <windows.h>

#include "app/ShowEntry.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int)
{
    return runShow(*__p___argc(), *__p___argv());
}
#endif
