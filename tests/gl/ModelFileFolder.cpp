/*
 * Writes FBX files under a ProgramFolder's assets/meshes and builds Models from them while
 * capturing what they print. writeModel also writes an empty collider scene into the model's
 * folder so that loading stays quiet. load allocates each Model on the heap and returns its
 * pointer together with the printed text.
 */
#include "tests/gl/ModelFileFolder.h"

#include "tests/support/OutputCapture.h"

ModelFileFolder::ModelFileFolder()
{
    // The pass-through "staticShader" program is written once, before any model is loaded.
    folder_.writePassThroughProgram("staticShader");
}

std::string ModelFileFolder::meshesDirectory() const
{
    return folder_.file("assets/meshes/");
}

void ModelFileFolder::writeMesh(const std::string& name, const std::string& bytes) const
{
    folder_.asset("assets/meshes/" + name, bytes);
}

void ModelFileFolder::writeMesh(const std::string& name, const fbxwriter::SceneDescription& scene,
                                const fbxwriter::WriteOptions& options) const
{
    writeMesh(name, fbxwriter::writeScene(scene, options));
}

void ModelFileFolder::writeModel(const std::string& name, const fbxwriter::SceneDescription& scene,
                                 const fbxwriter::WriteOptions& options) const
{
    writeMesh(name, scene, options);
    // For example, "tree/tree.fbx" gets "tree/collider.fbx", and an empty scene is written with
    // the same options as the model.
    writeMesh(Model::modelFolder(name) + "/collider.fbx", fbxwriter::SceneDescription{}, options);
}

LoadedModel ModelFileFolder::load(const std::string& name, int kind)
{
    OutputCapture output;
    Model* model = new Model(name, &broadcaster_, kind);
    return {model, output.finish()};
}
