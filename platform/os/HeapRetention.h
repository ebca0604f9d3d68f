// Keeps the memory the process frees mapped, for the next allocation to reuse.
#pragma once

// A software GL driver allocates and frees its vertex buffers in every draw. By default the C
// library hands freed memory at the top of the heap back to the system, and maps blocks of a
// few hundred kilobytes anew each time, so every draw faults the same pages in again, one fault
// a page. Called once, before the render targets exist; where the library has no such setting
// nothing is done.
void keepFreedHeapMemory();
