// Keeps the shared objects that are loaded now in memory to the end of the process.
#pragma once

// Under AddressSanitizer only: a library unloaded before the exit (ending GLFW unloads the GL
// driver) takes its static data out of the leak check, so the blocks they held read as leaks of
// no known library. Elsewhere nothing is done.
void keepLoadedModules();
