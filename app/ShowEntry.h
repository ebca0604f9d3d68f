// The program's entry function, which main and the Windows entry point both call.
#pragma once

// Builds the show, which runs until the process ends inside the main loop.
int runShow(int argc, char** argv);
