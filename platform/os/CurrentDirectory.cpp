/*
 * Gets the working directory through GetCurrentDirectoryA or getcwd.
 */
#include "platform/os/CurrentDirectory.h"

#ifdef _WIN32
#include <windows.h>

bool currentDirectory(char* buffer, std::size_t size)
{
    const DWORD length = GetCurrentDirectoryA(static_cast<DWORD>(size), buffer);
    // A buffer that is too small gets the size needed, at least size, and nothing written.
    return length > 0 && length < size;
}
#else
#include <unistd.h>

bool currentDirectory(char* buffer, std::size_t size)
{
    return getcwd(buffer, size) != nullptr;
}
#endif
