/*
 * Builds the exact lines the FBX loader prints on failure, so that tests can compare them with
 * captured output. Each line starts with "ERROR <source> : <line> ". The line number is found by
 * scanning the loader source under SABLEWICK_SOURCE_DIR for the report text, so the expected
 * numbers follow edits to that source. Searches use FbxLoader.cpp unless the caller names
 * ModelFromFile.cpp.
 */
#include "tests/gl/LoaderMessages.h"

#include <fstream>

#include <gtest/gtest.h>

namespace {

const char LOADER_SOURCE[] = "model/src/fbxloader/FbxLoader.cpp";
const char MODEL_SOURCE[] = "model/src/fbxloader/ModelFromFile.cpp";

// The line of the source that holds `text`, where its report stands.
int loaderLine(const std::string& text, const char* source)
{
    // The first line holding the text wins, so the text must not appear earlier in that source. A
    // file that cannot be opened ends the loop at once and falls through to the failure.
    std::ifstream in(std::string(SABLEWICK_SOURCE_DIR) + "/" + source);
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        if (line.find(text) != std::string::npos) {
            return number;
        }
    }
    ADD_FAILURE() << "no line with " << text;
    return 0;
}

std::string reportStart(const std::string& text, const char* source = LOADER_SOURCE)
{
    return "ERROR " + std::string(source) + " : " + std::to_string(loaderLine(text, source)) + " ";
}

} // namespace

const char NO_VERTICES[] = "Creating a model with no vertices!";

std::string initializeFailed()
{
    return reportStart("FbxImporter Initialize failed!") + "FbxImporter Initialize failed!\n";
}

std::string importFailed(const std::string& path, const std::string& status)
{
    return reportStart("FbxImporter failed to import") + "FbxImporter failed to import '" + path +
           "' to the scene: " + status + "\n";
}

std::string leftOut(const std::string& mesh, int polygon, int corners, const std::string& reason)
{
    return reportStart("FbxLoader leaves out polygon") + "FbxLoader leaves out polygon " + std::to_string(polygon) +
           " of " + std::to_string(corners) + " corners in '" + mesh + "': " + reason + "\n";
}

std::string tooManyCorners(std::size_t corners)
{
    return reportStart("FbxLoader cannot read the meshes") + "FbxLoader cannot read the meshes: they have up to " +
           std::to_string(corners) + " triangle corners, more than the 8388608 one model may hold\n";
}

std::string walkOutOfMemory(const std::string& path)
{
    // This report is looked up in ModelFromFile.cpp, not in the loader source.
    return reportStart("FbxLoader ran out of memory reading", MODEL_SOURCE) + "FbxLoader ran out of memory reading '" +
           path + "'\n";
}

std::string transformNotFinite(const std::string& mesh, const std::string& node)
{
    return reportStart("FbxLoader leaves out the mesh") + "FbxLoader leaves out the mesh '" + mesh + "' of node '" +
           node + "': the node's transform is not finite\n";
}
