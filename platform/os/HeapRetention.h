// Keeps the memory the process frees mapped, for the next allocation to reuse.
#pragma once

#include <cstddef>

// A software GL driver allocates and frees its vertex buffers in every draw. By default the C
// library hands freed memory at the top of the heap back to the system, and maps blocks of a
// few hundred kilobytes anew each time, so every draw faults the same pages in again, one fault
// a page. Called once, before the render targets exist. False where malloc has no such settings
// or refuses one: another C library, or a sanitizer's allocator in its place.
bool keepFreedHeapMemory();

// Keeps freed memory as keepFreedHeapMemory does, then faults in this many bytes at the top of the
// heap on every processor it may run on and frees them there, where the calling thread's next
// large allocations are taken from. A software GL driver allocates each render target in one
// block and writes it whole, one page fault at a time on one thread; on several cores at once the
// same faults take a fraction of that time. What the allocations leave of it stays with the heap.
// False, with no setting changed for the block, where the heap cannot keep it (as above, or more
// than the trim threshold can hold) or the memory cannot be had.
bool prefaultHeap(std::size_t bytes);

// The threads prefaultHeap faults with, the calling one among them: one per processor the calling
// thread may run on, up to the count where page faults stop scaling.
unsigned prefaultThreadCount();
