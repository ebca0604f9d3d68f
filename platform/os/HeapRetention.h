// Keeps the memory the process frees mapped, for the next allocation to reuse.
#pragma once

#include <cstddef>

// A software GL driver allocates and frees its vertex buffers in every draw. By default the C
// library hands freed memory at the top of the heap back to the system, and maps blocks of a
// few hundred kilobytes anew each time, so every draw faults the same pages in again, one fault
// a page. Called once, before the render targets exist; where the library has no such setting
// nothing is done.
void keepFreedHeapMemory();

// Faults in this many bytes at the top of the heap on every core, then frees them there, where the
// calling thread's next large allocations are taken from. A software GL driver allocates each
// render target in one block and writes it whole, one page fault at a time on one thread; on
// several cores at once the same faults take a fraction of that time. What the allocations leave
// of it stays with the heap. Where the library is not glibc nothing is done.
void prefaultHeap(std::size_t bytes);
