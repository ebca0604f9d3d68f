// One fuzz input through the reader as the FBX loader drives it: a file imported by the
// importer, then every node, mesh element, material and texture the loader reads.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

void importAndWalk(const uint8_t* data, size_t size);

// Writes the input to this process's scratch file in TMPDIR and returns the file's path: the
// importer reads files. Fuzzing processes do not always exit normally, so the caller clears the
// folder.
const std::string& writeScratch(const uint8_t* data, size_t size);
