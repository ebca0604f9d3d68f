// The process's working directory.
#pragma once

#include <cstddef>

// Writes the zero-terminated path into buffer; false when it does not fit in size bytes.
bool currentDirectory(char* buffer, std::size_t size);
