// One fuzz input through the reader as the FBX loader drives it: a file imported by the
// importer, then every node, mesh element, material and texture the loader reads.
#pragma once

#include <cstddef>
#include <cstdint>

void importAndWalk(const uint8_t* data, size_t size);
