// Assimp as an independent reader: polygon counts and world bounds must agree with ours, on the
// tree files and on ASCII files that Assimp itself writes.
#include <algorithm>
#include <memory>
#include <set>

#include <assimp/Exporter.hpp>
#include <assimp/Importer.hpp>
#include <assimp/scene.h>
#include <gtest/gtest.h>

#include "tests/unit/AssimpSummary.h"
#include "tests/unit/FbxImport.h"
#include "tools/assetgen/TreeModel.h"
#include "tools/fbxwriter/FbxWriter.h"

namespace {

// Sums polygons and corners over every node that has a mesh, and grows the bounds by each corner's
// control point in world space. Control points that no polygon uses are left out of the bounds. A
// failed load is only an EXPECT, so the caller goes on comparing with whatever was read.
MeshSummary ourSummary(const std::string& path)
{
    const FbxImport scene = FbxImport::file(path);
    EXPECT_TRUE(scene.ok()) << scene.status();
    MeshSummary out;
    for (const fbx::Node* node : scene.nodes()) {
        const fbx::Mesh* mesh = node->mesh();
        if (mesh == nullptr) {
            continue;
        }
        const fbx::AffineMatrix global = node->evaluateGlobalTransform();
        out.polygons += static_cast<unsigned>(mesh->polygonCount());
        out.corners += static_cast<unsigned>(mesh->polygonVertexCount());
        for (int i : mesh->polygonVertices()) {
            const fbx::Double4 p = global.transformPoint(mesh->controlPointAt(i));
            out.include(p[0], p[1], p[2]);
        }
    }
    return out;
}

// Counts must match exactly and bounds within 1e-3 per axis. The polygon count above zero stops a
// file that both readers read as empty from passing.
void expectSameSummary(const std::string& path)
{
    const MeshSummary ours = ourSummary(path);
    const MeshSummary theirs = assimpSummary(path);
    EXPECT_GT(ours.polygons, 0u);
    EXPECT_EQ(ours.polygons, theirs.polygons);
    EXPECT_EQ(ours.corners, theirs.corners);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_NEAR(ours.low[i], theirs.low[i], 1e-3) << "axis " << i;
        EXPECT_NEAR(ours.high[i], theirs.high[i], 1e-3) << "axis " << i;
    }
}

// (node, parent) names below the root; Assimp's helper nodes for pivots are left out.
using Links = std::set<std::pair<std::string, std::string>>;

// Helper nodes are not recorded. Their children are recorded under the nearest recorded ancestor,
// so a helper between Parent and Child still yields (Child, Parent).
void assimpLinks(const aiNode& node, const std::string& parent, Links& out)
{
    const std::string name = node.mName.C_Str();
    const bool helper = name.find("$AssimpFbx$") != std::string::npos;
    if (!helper) {
        out.insert({name, parent});
    }
    for (unsigned c = 0; c < node.mNumChildren; ++c) {
        assimpLinks(*node.mChildren[c], helper ? parent : name, out);
    }
}

// Nodes directly under our root get the parent "", matching the "" passed for the children of
// Assimp's root. Comparing sets ignores order.
void expectSameHierarchy(const std::string& path)
{
    const FbxImport scene = FbxImport::file(path);
    Links ours;
    for (const fbx::Node* node : scene.nodes()) {
        ours.insert({node->name(), node->parent() == scene.root() ? "" : node->parent()->name()});
    }
    Assimp::Importer importer;
    // Flag 0 reads the file with no post-processing steps.
    const aiScene* theirs = importer.ReadFile(path, 0);
    ASSERT_NE(theirs, nullptr) << importer.GetErrorString();
    Links links;
    for (unsigned c = 0; c < theirs->mRootNode->mNumChildren; ++c) {
        assimpLinks(*theirs->mRootNode->mChildren[c], "", links);
    }
    EXPECT_EQ(ours, links);
}

// "fbxa" selects Assimp's ASCII FBX exporter. The path is returned so the call can feed
// expectSameSummary directly.
std::string exportAscii(const aiScene& scene, const std::string& path)
{
    Assimp::Exporter exporter;
    EXPECT_EQ(exporter.Export(&scene, "fbxa", path), AI_SUCCESS) << exporter.GetErrorString();
    return path;
}

// Two triangles under a chain of three transformed nodes, built for Assimp's exporter.
std::unique_ptr<aiScene> transformedScene()
{
    // Every array is allocated with new and handed to the aiScene, whose destructor frees them
    // when the unique_ptr releases it. The two faces index vertices 0-2 and 3-5.
    auto scene = std::make_unique<aiScene>();
    scene->mNumMaterials = 1;
    scene->mMaterials = new aiMaterial*[1]{new aiMaterial()};
    auto* mesh = new aiMesh();
    mesh->mPrimitiveTypes = aiPrimitiveType_TRIANGLE;
    mesh->mNumVertices = 6;
    mesh->mVertices = new aiVector3D[6]{{0, 0, 0}, {1, 0, 0}, {0, 2, 0}, {0, 0, 3}, {-1, 0, 0}, {0, -1, 1}};
    mesh->mNumFaces = 2;
    mesh->mFaces = new aiFace[2];
    for (unsigned f = 0; f < 2; ++f) {
        mesh->mFaces[f].mNumIndices = 3;
        mesh->mFaces[f].mIndices = new unsigned[3]{3 * f, 3 * f + 1, 3 * f + 2};
    }
    scene->mNumMeshes = 1;
    scene->mMeshes = new aiMesh*[1]{mesh};

    auto* parent = new aiNode("Parent");
    // Each matrix is composed from scaling, rotation and translation. The child's scaling is
    // non-uniform and its rotation is built from three angles.
    parent->mTransformation = aiMatrix4x4(aiVector3D(2, 2, 2), aiQuaternion(aiVector3D(0, 1, 0), 0.7f), aiVector3D(10, 0, -4));
    auto* child = new aiNode("Child");
    child->mTransformation = aiMatrix4x4(aiVector3D(1, 0.5f, 1), aiQuaternion(0.3f, -0.4f, 1.1f), aiVector3D(0, 3, 1));
    auto* leaf = new aiNode("Leaf");
    leaf->mTransformation = aiMatrix4x4(aiVector3D(1, 1, 1), aiQuaternion(aiVector3D(1, 0, 0), -1.2f), aiVector3D(-2, 0, 0));
    // Mesh 0 is placed on both Child and Leaf. Both readers therefore count its two triangles
    // twice, under two different world transforms.
    leaf->mNumMeshes = 1;
    leaf->mMeshes = new unsigned[1]{0};
    child->mNumMeshes = 1;
    child->mMeshes = new unsigned[1]{0};
    child->addChildren(1, &leaf);
    parent->addChildren(1, &child);
    scene->mRootNode = new aiNode("Root");
    scene->mRootNode->addChildren(1, &parent);
    return scene;
}

// A triangle under two nodes that use every part of the local transform.
fbxwriter::SceneDescription pivotedScene()
{
    // Two triangles share control points 0 and 2. Between them, the two nodes use the pre- and
    // post-rotation, both pivots, both offsets and a rotation order of 2.
    fbxwriter::MeshDescription mesh;
    mesh.name = "Tri";
    mesh.controlPoints = {{0, 0, 0}, {3, 0, 1}, {0, 2, -1}, {1, 1, 1}};
    mesh.polygons = {{0, 1, 2}, {0, 2, 3}};
    fbxwriter::NodeDescription parent;
    parent.name = "Parent";
    parent.transform.translation = {5, -1, 2};
    parent.transform.rotation = {20, 40, -30};
    parent.transform.scaling = {1.5, 0.5, 2};
    parent.transform.rotationOrder = 2;
    parent.transform.preRotation = {0, 90, 10};
    parent.transform.rotationPivot = {1, 2, 0};
    parent.transform.scalingPivot = {0, 1, 1};
    fbxwriter::NodeDescription child;
    child.name = "Child";
    // Both fields are indices: parent 0 is the node Parent, and mesh 0 is the mesh Tri.
    child.parent = 0;
    child.mesh = 0;
    child.transform.translation = {0, 4, 0};
    child.transform.rotation = {-45, 10, 80};
    child.transform.postRotation = {15, 0, -25};
    child.transform.rotationOffset = {2, 0, 1};
    child.transform.scalingOffset = {0, -3, 0};
    child.transform.scaling = {2, 2, 2};
    fbxwriter::SceneDescription scene;
    scene.meshes = {mesh};
    scene.nodes = {parent, child};
    return scene;
}

} // namespace

TEST(FbxAssimpCrossCheckTest, PivotsOffsetsAndPrePostRotationsAgree)
{
    TempDirectory directory;
    const std::string binary = directory.file("pivoted.fbx");
    // The same scene is checked twice: once written binary with default options, then as ASCII.
    ASSERT_TRUE(fbxwriter::writeSceneFile(binary, pivotedScene(), {}));
    expectSameSummary(binary);
    fbxwriter::WriteOptions options;
    options.encoding = fbxwriter::WriteOptions::Encoding::Ascii;
    const std::string ascii = directory.file("pivoted-ascii.fbx");
    ASSERT_TRUE(fbxwriter::writeSceneFile(ascii, pivotedScene(), options));
    expectSameSummary(ascii);
}

TEST(FbxAssimpCrossCheckTest, TreeAndColliderFilesAgree)
{
    TempDirectory directory;
    writeTreeModels(directory.path());
    expectSameSummary(directory.file("tree/tree.fbx"));
    expectSameSummary(directory.file("tree/collider.fbx"));
}

// Assimp reads our binary tree and writes it back as ASCII. Our reader and Assimp must then agree
// on Assimp's own file.
TEST(FbxAssimpCrossCheckTest, AssimpsOwnAsciiFileOfTheTreeAgrees)
{
    TempDirectory directory;
    writeTreeModels(directory.path());
    Assimp::Importer importer;
    const aiScene* tree = importer.ReadFile(directory.file("tree/tree.fbx"), 0);
    ASSERT_NE(tree, nullptr) << importer.GetErrorString();
    expectSameSummary(exportAscii(*tree, directory.file("assimp-tree.fbx")));
}

TEST(FbxAssimpCrossCheckTest, AssimpsAsciiFileWithANodeChainAgrees)
{
    TempDirectory directory;
    const std::unique_ptr<aiScene> scene = transformedScene();
    expectSameSummary(exportAscii(*scene, directory.file("chain.fbx")));
}

// Each fixture is checked in its binary form and in its "-ascii" form. SCOPED_TRACE labels every
// failure with the file's path.
TEST(FbxAssimpCrossCheckTest, ExportedFixturesAgreeInCountsHierarchyAndBounds)
{
    for (const char* name : {"two_material_box", "hard_box", "quads", "concave", "sheared_chain", "monkey", "rolling_grid"}) {
        for (const char* encoding : {"", "-ascii"}) {
            const std::string path = std::string(SABLEWICK_SOURCE_DIR) + "/tests/fixtures/fbx/" + name + encoding + ".fbx";
            SCOPED_TRACE(path);
            expectSameSummary(path);
            expectSameHierarchy(path);
        }
    }
}
