// A run folder for models read from FBX files: the two programs the file constructor builds, and
// the FBX files it reads under <tmp>/assets/meshes/.
#pragma once

#include <string>

#include "app/ViewBroadcaster.h"
#include "renderer/drawables/Model.h"
#include "tests/gl/ProgramFolder.h"
#include "tools/fbxwriter/FbxWriter.h"

struct LoadedModel {
    Model* model;
    // Standard output while the model was built.
    std::string output;
};

class ModelFileFolder {
public:
    ModelFileFolder();

    // <tmp>/assets/meshes, created when missing.
    std::string meshesDirectory() const;
    // Writes <tmp>/assets/meshes/<name>.
    void writeMesh(const std::string& name, const std::string& bytes) const;
    void writeMesh(const std::string& name, const fbxwriter::SceneDescription& scene,
                   const fbxwriter::WriteOptions& options = {}) const;
    // The model file and, beside it, a collider file with no meshes, so that the load is silent.
    void writeModel(const std::string& name, const fbxwriter::SceneDescription& scene,
                    const fbxwriter::WriteOptions& options = {}) const;
    // The Model built from MESHES_PATH + name. Models stay registered in the process-wide
    // listener lists, so they are never destroyed.
    LoadedModel load(const std::string& name, int kind = MODEL_KIND_STATIC);

private:
    ProgramFolder folder_;
    ViewBroadcaster broadcaster_;
};
