/*
 * Builds the two landscape models and loads the ground textures. makeTerrain moves a computed
 * terrain mesh into a Model drawn by a StaticShader, with one texture entry over all its indices.
 * makeTrees loads the tree mesh, scales it and instances it at the tree positions. Both pass
 * VIEW_BROADCASTER, so it has to be published before either runs.
 */
#include "scene/Landscape.h"

#include <utility>

#include "app/ViewBroadcaster.h"
#include "model/src/texture/TextureManager.h"
#include "renderer/drawables/Model.h"
#include "renderer/programs/StaticShader.h"
#include "renderer/textures/GroundLayers.h"
#include "scene/Terrain.h"
#include "scene/TreePlacement.h"

Model* makeTerrain()
{
    TerrainMesh terrain = computeTerrainMesh();
    printTerrainCounts(terrain);
    // Counted before the indices are moved out of terrain.
    const int indexCount = static_cast<int>(terrain.indices.size());
    MeshData mesh;
    mesh.positions() = std::move(terrain.positions);
    mesh.indices() = std::move(terrain.indices);
    mesh.normals() = std::move(terrain.normals);
    mesh.uvs() = std::move(terrain.uvs);
    auto* model = new Model(VIEW_BROADCASTER, mesh, new StaticShader("staticTerrainShader"));
    // The single entry covers indexCount indices, so this texture spans the whole mesh.
    model->addTexture("../assets/textures/landscape/Rock_6_d.png", indexCount);
    return model;
}

Model* makeTrees()
{
    auto* model = new Model("tree/tree.fbx", VIEW_BROADCASTER, MODEL_KIND_STATIC);
    // 0.01 shrinks the loaded mesh a hundredfold before instancing.
    model->setModelMatrix(Matrix::uniformScale(0.01f));
    model->setInstanceOffsets(treePositions());
    return model;
}

void addLandscape(std::vector<Model*>& models)
{
    models.push_back(makeTerrain());
    models.push_back(makeTrees());
    TextureManager* textures = TextureManager::instance();
    // The load order differs from the GroundLayer order; each image is loaded by its own path.
    for (const GroundLayer layer : {GROUND_GRASS, GROUND_SNOW, GROUND_DIRT, GROUND_ROCKS}) {
        textures->load(GROUND_LAYER_PATHS[layer]);
    }
}
