// Windows entry point of the windowed program: hands the run-time's arguments to main.
#ifdef _WIN32
#include <stdlib.h>
#include <windows.h>

int main(int argc, char** argv);

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int)
{
    return main(*__p___argc(), *__p___argv());
}
#endif
