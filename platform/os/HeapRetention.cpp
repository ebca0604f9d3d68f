#include "platform/os/HeapRetention.h"

// Any C library header tells whether the library is glibc.
#include <cstdlib>

#ifdef __GLIBC__
#include <malloc.h>

namespace {

// Blocks below this come from the heap and are reused there: the largest threshold the library
// would have reached by itself.
constexpr int MAP_THRESHOLD = 32 * 1024 * 1024;
// Free memory the heap may keep at its top: several frames' worth of the driver's buffers.
constexpr int TRIM_THRESHOLD = 256 * 1024 * 1024;

} // namespace

void keepFreedHeapMemory()
{
    mallopt(M_MMAP_THRESHOLD, MAP_THRESHOLD);
    mallopt(M_TRIM_THRESHOLD, TRIM_THRESHOLD);
}
#else
void keepFreedHeapMemory() {}
#endif
