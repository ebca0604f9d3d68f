// Scene description to file bytes.
#include "tools/fbxwriter/FbxWriter.h"

#include <fstream>

#include "tools/fbxwriter/DocumentLayout.h"
#include "tools/fbxwriter/RecordEncoder.h"

namespace fbxwriter {

std::string writeScene(const SceneDescription& scene, const WriteOptions& options)
{
    // compressArrays only reaches the binary encoder; ASCII output ignores it.
    const bool binary = options.encoding == WriteOptions::Encoding::Binary;
    const fbx::Document document = DocumentLayout::build(scene, options.version, binary);
    return binary ? RecordEncoder::binary(document, options.compressArrays) : RecordEncoder::ascii(document);
}

bool writeSceneFile(const std::string& path, const SceneDescription& scene, const WriteOptions& options)
{
    // Binary mode stops newline translation, so ASCII output is written byte for byte.
    std::ofstream out(path, std::ios::binary);
    out << writeScene(scene, options);
    out.close();
    // A failed open, write or close sets the failbit, so each of them gives false.
    return !out.fail();
}

} // namespace fbxwriter
