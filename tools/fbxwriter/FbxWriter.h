// Writes a scene description as binary FBX 7.4 / 7.5 or ASCII FBX 7.4, laid out as exporters do.
#pragma once

#include <string>

#include "tools/fbxwriter/SceneDescription.h"

namespace fbxwriter {

struct WriteOptions {
    enum class Encoding { Binary, Ascii };
    Encoding encoding = Encoding::Binary;
    // 7400 writes 32-bit record headers, 7500 and later 64-bit ones.
    int version = 7400;
    // Binary only: every array zlib-compressed.
    bool compressArrays = false;
};

// The file's bytes; the same description and options always give the same bytes.
std::string writeScene(const SceneDescription& scene, const WriteOptions& options);
// False when the file cannot be written.
bool writeSceneFile(const std::string& path, const SceneDescription& scene, const WriteOptions& options);

} // namespace fbxwriter
