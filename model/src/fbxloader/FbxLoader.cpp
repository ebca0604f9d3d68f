// The FBX loader: imports a file through the reader and pours its meshes, texture entries and
// collider records into a Model.
#include "model/src/fbxloader/FbxLoader.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <new>
#include <numeric>
#include <unordered_map>
#include <utility>

#include "app/AssetPaths.h"
#include "platform/fbx/FileTexture.h"
#include "platform/fbx/IOSettings.h"
#include "platform/fbx/Importer.h"
#include "platform/fbx/LayeredTexture.h"
#include "platform/fbx/Manager.h"
#include "platform/fbx/Mesh.h"
#include "platform/fbx/Node.h"
#include "platform/fbx/Scene.h"
#include "platform/fbx/SurfaceMaterial.h"
#include "renderer/drawables/Model.h"

namespace {

// A control point of an animated model that no corner gives a normal to, and the UV of a corner
// the file gives none.
const Vector4 MISSING_NORMAL(0.0f, 1.0f, 0.0f, 1.0f);
const Vector2 MISSING_UV(0.0f, 0.0f);
// Stands in for a control point whose index lies outside the list and for a point that is not
// finite, so a bad index never reads past the list.
const Vector4 ORIGIN(0.0f, 0.0f, 0.0f, 1.0f);

// Only x, y and z are tested; w is left alone, since every point and normal built here has w set
// to 1.
bool isFinite(const Vector4& v) { return std::isfinite(v.x()) && std::isfinite(v.y()) && std::isfinite(v.z()); }
bool isFinite(const Vector2& v) { return std::isfinite(v.u) && std::isfinite(v.v); }

// All sixteen entries are tested, because the translation row or column is as able as the linear
// part to carry a NaN or an infinity.
bool isFinite(const Matrix& m)
{
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            if (!std::isfinite(m.at(r, c))) {
                return false;
            }
        }
    }
    return true;
}

// Used where a value must go in whatever it is, as in the control-point vertices, while the
// triangle paths drop whole polygons instead.
template <typename T>
T finiteOr(const T& value, const T& other)
{
    return isFinite(value) ? value : other;
}

Vector4 point4(const fbx::Double4& d)
{
    return {static_cast<float>(d[0]), static_cast<float>(d[1]), static_cast<float>(d[2]), 1.0f};
}

// Guards indices that come from the file: a negative or too-large index yields `missing` instead
// of reading out of bounds.
template <typename T>
T elementOr(const std::vector<T>& list, int i, const T& missing)
{
    return i >= 0 && static_cast<std::size_t>(i) < list.size() ? list[static_cast<std::size_t>(i)] : missing;
}

// The triangles of the polygons that `refused` (in polygon order) does not name.
MeshTriangles withoutPolygons(const MeshTriangles& triangles, const std::vector<RefusedPolygon>& refused)
{
    // Triangle t owns corners 3t to 3t + 2, so a kept triangle copies that block of three and its
    // polygon number together, and the two lists stay in step.
    MeshTriangles kept;
    for (std::size_t t = 0; t < triangles.polygons.size(); ++t) {
        const int p = triangles.polygons[t];
        // The binary search needs `refused` sorted by polygon, which nonFinitePolygons ensures.
        // Only the polygon field is compared, so the probe's null reason does not matter.
        const bool out = std::binary_search(refused.begin(), refused.end(), RefusedPolygon{p, nullptr},
            [](const RefusedPolygon& a, const RefusedPolygon& b) { return a.polygon < b.polygon; });
        if (!out) {
            kept.corners.insert(kept.corners.end(), triangles.corners.begin() + static_cast<std::ptrdiff_t>(3 * t),
                                triangles.corners.begin() + static_cast<std::ptrdiff_t>(3 * t + 3));
            kept.polygons.push_back(p);
        }
    }
    return kept;
}

Matrix matrixOf(const fbx::AffineMatrix& a)
{
    Matrix m;
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            m.at(r, c) = static_cast<float>(a.at(r, c));
        }
    }
    return m;
}

// The inverse transpose of the transform's linear part, up to a positive factor: its cofactor
// matrix, turned about when the transform mirrors. Unlike the inverse it exists for a transform
// that flattens an axis.
Matrix normalMatrix(const fbx::AffineMatrix& a)
{
    // The sign turns the factor det * inverse transpose into |det| * inverse transpose, so a
    // mirroring transform still maps normals to the outward side.
    const double sign = a.determinant() < 0.0 ? -1.0 : 1.0;
    Matrix m;
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) {
            // With the indices taken cyclically, the 2x2 product already carries the cofactor's
            // sign. For diag(2, 3, 4) this gives diag(12, 8, 6) = 24 * diag(1/2, 1/3, 1/4). For
            // diag(1, 1, 0) it gives diag(0, 0, 1), so normals of the flattened plane point along
            // z.
            const int r1 = (r + 1) % 3;
            const int r2 = (r + 2) % 3;
            const int c1 = (c + 1) % 3;
            const int c2 = (c + 2) % 3;
            m.at(r, c) = static_cast<float>(sign * (a.at(r1, c1) * a.at(r2, c2) - a.at(r1, c2) * a.at(r2, c1)));
        }
    }
    return m;
}

} // namespace

// Keeps the last folder and the file name. "C:\a\b\wood.png" gives "b\wood.png". "wood.png" and
// "/wood.png" come back whole, and so does "b/wood.png", because no separator lies before its only
// one.
std::string textureEntryName(const std::string& fileName)
{
    const std::size_t last = fileName.find_last_of("/\\");
    if (last == std::string::npos || last == 0) {
        return fileName;
    }
    const std::size_t folder = fileName.find_last_of("/\\", last - 1);
    return folder == std::string::npos ? fileName : fileName.substr(folder + 1);
}

FbxLoader::FbxLoader(std::string path)
{
    // Without a manager nothing else is made, and the null manager_ tells the destructor there is
    // nothing to free.
    manager_ = fbx::Manager::create();
    if (manager_ == nullptr) {
        std::printf("ERROR %s : %d failed creating FBX Manager!\n", __FILE__, __LINE__);
        return;
    }
    try {
        ioSettings_ = fbx::IOSettings::create(manager_, "IOSRoot");
        manager_->setIOSettings(ioSettings_);
        importedScene_ = fbx::Scene::create(manager_, "");
        fbx::Importer* importer = fbx::Importer::create(manager_, "");

        int format = -1;
        // When the reader cannot tell the format from the file, the binary FBX reader is asked for
        // by its description.
        if (!manager_->readerRegistry().detectReaderFileFormat(path, format)) {
            format = manager_->readerRegistry().findReaderIdByDescription("FBX binary (*.fbx)");
        }
        // A failed initialize is only reported. Import is still attempted, and its own failure is
        // reported with the importer's status text.
        if (!importer->initialize(path, format, manager_->ioSettings())) {
            std::printf("ERROR %s : %d FbxImporter Initialize failed!\n", __FILE__, __LINE__);
        }
        if (!importer->import(importedScene_)) {
            std::printf("ERROR %s : %d FbxImporter failed to import '%s' to the scene: %s\n", __FILE__, __LINE__,
                path.c_str(), importer->statusText().c_str());
        }
        importer->destroy();
    } catch (const std::bad_alloc&) {
        // The manager takes every object made so far with it.
        std::printf("ERROR %s : %d FbxLoader ran out of memory importing '%s'\n", __FILE__, __LINE__, path.c_str());
        // The pointers are cleared so that the destructor, seeing no manager, does not destroy
        // objects that are already gone.
        manager_->destroy();
        manager_ = nullptr;
        ioSettings_ = nullptr;
        importedScene_ = nullptr;
    }
}

FbxLoader::~FbxLoader()
{
    // A null manager means either that creation failed or that the out-of-memory path has already
    // destroyed everything.
    if (manager_ == nullptr) {
        return;
    }
    importedScene_->destroy();
    ioSettings_->destroy();
    manager_->destroy();
}

void FbxLoader::loadMeshes(Model* model, fbx::Node* node)
{
    const std::vector<int>& present = model->meshData().indices();
    // New animated indices start one past the largest index already in the model, so a mesh's
    // control points follow those of earlier loads rather than reusing their vertices.
    indexOffset_ = present.empty() ? 0 : *std::max_element(present.begin(), present.end()) + 1;
    const std::vector<MeshSource> sources = meshSources(node);
    // Only static models have their corners placed by node transforms and laid out one vertex per
    // corner. Animated models keep control points and an index list.
    const bool placed = model->kind() == MODEL_KIND_STATIC;
    // When the budget is exceeded no mesh is read at all, but a static model still has its index
    // sequence rebuilt over the vertices it already holds.
    if (const std::optional<std::size_t> corners = cornersWithinBudget(sources)) {
        if (placed) {
            model->meshData().reserve(model->meshData().positions().size() + *corners);
        }
        walk(model, sources, &FbxLoader::readMesh, placed);
    }
    if (placed) {
        // The vertex lists hold one vertex per corner over all meshes, in corner order, so the
        // element draws read them through 0, 1, 2, ...
        MeshData& data = model->meshData();
        std::vector<int> sequence(data.positions().size());
        std::iota(sequence.begin(), sequence.end(), 0);
        data.setIndices(std::move(sequence));
    }
}

void FbxLoader::loadColliders(Model* model, fbx::Node* node)
{
    const std::vector<MeshSource> sources = meshSources(node);
    if (cornersWithinBudget(sources)) {
        // Only triangle colliders, mode 0, are placed by the node transform. Bounding volumes come
        // from the mesh's untransformed control points.
        walk(model, sources, &FbxLoader::readColliderMesh, model->colliderMode() == 0);
    }
}

std::optional<std::size_t> FbxLoader::cornersWithinBudget(const std::vector<MeshSource>& sources)
{
    // Counted before anything is triangulated or expanded, so that a small file that would
    // expand past memory costs nothing.
    const std::size_t corners = plannedCorners(sources);
    // The count is an upper bound, since refused polygons and triangles that drop out lower it.
    // The check is therefore conservative, and the same value serves to reserve the vertex lists.
    if (corners > MAX_CORNERS) {
        std::printf("ERROR %s : %d FbxLoader cannot read the meshes: they have up to %zu triangle corners, more than the %zu one model may hold\n", __FILE__, __LINE__, corners, MAX_CORNERS);
        return std::nullopt;
    }
    return corners;
}

void FbxLoader::walk(Model* model, const std::vector<MeshSource>& sources, MeshRead read, bool places)
{
    // Each mesh is triangulated once, however many nodes hold it, and let go after its last node.
    struct Prepared {
        std::optional<MeshTriangles> triangles;
        int uses = 0;
    };
    std::unordered_map<const fbx::Mesh*, Prepared> prepared;
    // Every use is counted before any mesh is read, so a mesh's count reaches zero exactly at its
    // last node and its triangles are freed no earlier.
    for (const MeshSource& source : sources) {
        ++prepared[source.mesh].uses;
    }
    for (const MeshSource& source : sources) {
        Prepared& mesh = prepared[source.mesh];
        if (!mesh.triangles) {
            std::vector<RefusedPolygon> refused;
            const fbx::Layer* layer = source.mesh->layer(0);
            // The reasons for refusing polygons are printed once per mesh, here, and not again for
            // each node that shares it.
            mesh.triangles = groupedByMaterial(layer != nullptr ? layer->materials : nullptr, triangulate(*source.mesh, refused));
            reportRefused(*source.mesh, refused);
        }
        // When the caller does not place meshes, the default transform is used. readControlPoints
        // then keeps the points as given, because its places flag is false.
        const NodeTransform placement = places ? nodeTransform(source.node) : NodeTransform{};
        // A node with a non-finite transform is skipped, but its use is still counted down below,
        // so the shared triangles are still freed after the mesh's last node.
        if (!placement.finite()) {
            std::printf("ERROR %s : %d FbxLoader leaves out the mesh '%s' of node '%s': the node's transform is not finite\n", __FILE__, __LINE__, source.mesh->name().c_str(), source.node->name().c_str());
        } else {
            (this->*read)(model, source.mesh, source.node, placement, *mesh.triangles);
        }
        if (--mesh.uses == 0) {
            prepared.erase(source.mesh);
        }
    }
}

std::vector<FbxLoader::MeshSource> FbxLoader::meshSources(fbx::Node* root)
{
    // Each node before its children, children in index order; the node handed in is not read.
    std::vector<MeshSource> sources;
    // This is a depth-first stack. Children are pushed last first, so they are popped, and their
    // meshes listed, in index order.
    std::vector<fbx::Node*> pending;
    if (root != nullptr) {
        pending.push_back(root);
    }
    while (!pending.empty()) {
        fbx::Node* next = pending.back();
        pending.pop_back();
        // Pushing and then skipping the root keeps the loop uniform. Only its descendants' meshes
        // are gathered.
        for (int m = 0; next != root && m < next->meshCount(); ++m) {
            sources.push_back({next, next->mesh(m)});
        }
        for (int i = next->childCount() - 1; i >= 0; --i) {
            pending.push_back(next->child(i));
        }
    }
    return sources;
}

std::size_t FbxLoader::plannedCorners(const std::vector<MeshSource>& sources)
{
    // A polygon of n corners gives at most n - 2 triangles; each mesh is counted once for every
    // node that holds it, and its polygons are summed once.
    std::unordered_map<const fbx::Mesh*, std::size_t> perMesh;
    std::size_t total = 0;
    for (const MeshSource& source : sources) {
        // try_emplace leaves `added` false for a mesh already seen, so its polygons are summed
        // only the first time, but its count is added for every node. A pentagon, at 3 triangles
        // or 9 corners, held by two nodes therefore adds 18.
        const auto [found, added] = perMesh.try_emplace(source.mesh, 0);
        if (added) {
            for (int p = 0; p < source.mesh->polygonCount(); ++p) {
                // The max against zero means a polygon of two corners or fewer plans no corners.
                found->second += 3 * static_cast<std::size_t>(std::max(source.mesh->polygonSize(p) - 2, 0));
            }
        }
        total += found->second;
    }
    return total;
}

void FbxLoader::reportRefused(const fbx::Mesh& mesh, const std::vector<RefusedPolygon>& refused)
{
    for (const RefusedPolygon& r : refused) {
        std::printf("ERROR %s : %d FbxLoader leaves out polygon %d of %d corners in '%s': %s\n", __FILE__, __LINE__, r.polygon, mesh.polygonSize(r.polygon), mesh.name().c_str(), r.reason);
    }
}

void FbxLoader::readMesh(Model* model, fbx::Mesh* mesh, fbx::Node* node, const NodeTransform& placement,
    const MeshTriangles& triangles)
{
    // The points are already placed by the node, so the finiteness checks below see the positions
    // that will actually be stored.
    const std::vector<Vector4> points = readControlPoints(mesh, placement);
    CornerValues values(*mesh);
    const bool laysOutCorners = model->kind() == MODEL_KIND_STATIC;
    MeshTriangles finite;
    const MeshTriangles* kept = &triangles;
    // Corners laid out are checked on the way; only a mesh with a value that is not finite is
    // looked through for the polygons to leave out.
    if (!laysOutCorners || !expandTriangles(model, mesh, placement, triangles, points, values)) {
        const std::vector<RefusedPolygon> refused = nonFinitePolygons(mesh, placement, triangles, points, &values);
        reportRefused(*mesh, refused);
        if (!refused.empty()) {
            finite = withoutPolygons(triangles, refused);
            kept = &finite;
        }
        if (laysOutCorners) {
            // This second expansion runs on triangles that passed every check nonFinitePolygons
            // makes, so its result is not tested again.
            expandTriangles(model, mesh, placement, *kept, points, values);
        }
    }
    // readIndices and readMaterials both see the same kept triangles. That keeps the material
    // vertex counts in step with the corners that were laid out or indexed.
    readIndices(model, mesh, *kept);
    readMaterials(model, mesh, node, *kept);
    if (model->kind() == MODEL_KIND_ANIMATED) {
        assembleControlPoints(model, mesh, points, values);
    }
}

std::vector<RefusedPolygon> FbxLoader::nonFinitePolygons(fbx::Mesh* mesh, const NodeTransform& placement,
    const MeshTriangles& triangles, const std::vector<Vector4>& points, CornerValues* values)
{
    const std::vector<int>& corners = mesh->polygonVertices();
    // Returns the first fault of corner k of polygon p, or null. With no CornerValues, as for
    // colliders, MISSING_NORMAL stands in, so only the position and the transform are checked.
    const auto fault = [&](int k, int p) -> const char* {
        const int i = corners[static_cast<std::size_t>(k)];
        const Vector4 normal = values != nullptr ? values->normal(k, i, p) : MISSING_NORMAL;
        if (!isFinite(normal)) {
            return "a corner's normal is not finite";
        }
        if (values != nullptr && !isFinite(values->uv(k, i, p))) {
            return "a corner's UV is not finite";
        }
        // The placed normal is tested as well, because a finite normal can overflow or turn into
        // NaN under an extreme normal matrix.
        if (!isFinite(elementOr(points, i, ORIGIN)) || !isFinite(placement.normal(normal))) {
            return "a corner is not finite once placed by its node";
        }
        return nullptr;
    };
    std::vector<RefusedPolygon> refused;
    std::vector<char> refusedPolygon(static_cast<std::size_t>(mesh->polygonCount()), 0);
    for (std::size_t t = 0; t < triangles.polygons.size(); ++t) {
        const int p = triangles.polygons[t];
        // The flag skips the remaining triangles of a polygon that is already refused, so each
        // polygon appears in the list once, with the first reason found.
        if (refusedPolygon[static_cast<std::size_t>(p)]) {
            continue;
        }
        const char* reason = nullptr;
        for (std::size_t c = 3 * t; c < 3 * t + 3 && reason == nullptr; ++c) {
            reason = fault(triangles.corners[c], p);
        }
        if (reason != nullptr) {
            refusedPolygon[static_cast<std::size_t>(p)] = 1;
            refused.push_back({p, reason});
        }
    }
    // The sort by polygon is what withoutPolygons' binary search relies on. Triangles are grouped
    // by material, so they need not come in polygon order.
    std::sort(refused.begin(), refused.end(), [](const RefusedPolygon& a, const RefusedPolygon& b) { return a.polygon < b.polygon; });
    return refused;
}

void FbxLoader::readIndices(Model* model, fbx::Mesh* mesh, const MeshTriangles& triangles)
{
    // Static models have their index list rebuilt as a plain sequence in loadMeshes. Only animated
    // models index control points.
    if (model->kind() != MODEL_KIND_ANIMATED) {
        return;
    }
    const int offset = indexOffset_;
    std::vector<int> indices;
    indices.reserve(triangles.corners.size());
    for (const int k : triangles.corners) {
        indices.push_back(mesh->polygonVertices()[static_cast<std::size_t>(k)] + offset);
        // The running maximum moves the offset past this mesh's largest index, so the next mesh's
        // indices begin after it.
        indexOffset_ = std::max(indexOffset_, indices.back() + 1);
    }
    model->meshData().appendIndices(std::move(indices));
}

std::vector<Vector4> FbxLoader::readControlPoints(fbx::Mesh* mesh, const NodeTransform& placement)
{
    std::vector<Vector4> points;
    points.reserve(static_cast<std::size_t>(mesh->controlPointsCount()));
    for (int i = 0; i < mesh->controlPointsCount(); ++i) {
        const Vector4 point = point4(mesh->controlPointAt(i));
        // With no placement the raw file coordinates are kept, as for animated models and for
        // bounding-volume colliders.
        points.push_back(placement.places ? placement.m.transform(point) : point);
    }
    return points;
}

void FbxLoader::readMaterials(Model* model, fbx::Mesh* mesh, fbx::Node* node, const MeshTriangles& triangles)
{
    const int materials = node->sourceCount<fbx::SurfaceMaterial>();
    for (const MaterialRun& run : readMaterialVertexCounts(mesh, triangles)) {
        // A material index that the node's material list does not cover falls back to the
        // untextured entry, the same as a material with no texture.
        fbx::SurfaceMaterial* material = run.material >= 0 && run.material < materials
            ? node->source<fbx::SurfaceMaterial>(run.material)
            : nullptr;
        if (!readMaterialTexture(model, run.vertexCount, material)) {
            model->addTexture(UNTEXTURED_ENTRY, run.vertexCount);
        }
    }
}

std::vector<FbxLoader::MaterialRun> FbxLoader::readMaterialVertexCounts(fbx::Mesh* mesh, const MeshTriangles& triangles)
{
    // Runs of equal material indices over the corners of the grouped triangles: one per slot. A
    // mesh without material indices is all slot 0.
    const fbx::Layer* layer = mesh->layer(0);
    const fbx::LayerElement* materials = layer != nullptr ? layer->materials : nullptr;
    std::vector<MaterialRun> runs;
    for (std::size_t k = 0; k < triangles.corners.size(); ++k) {
        const int material = cornerMaterial(materials, triangles, k);
        // A new run starts whenever the material changes. For example, corners with materials 0,
        // 0, 0, 1, 1, 1 give the runs {0, 3} and {1, 3}.
        if (runs.empty() || material != runs.back().material) {
            runs.push_back({material, 0});
        }
        ++runs.back().vertexCount;
    }
    return runs;
}

bool FbxLoader::readMaterialTexture(Model* model, int count, fbx::SurfaceMaterial* material)
{
    const fbx::Property* diffuse = material != nullptr ? material->findProperty("DiffuseColor") : nullptr;
    if (diffuse == nullptr) {
        return false;
    }
    // The first of the property's textures that gives an entry.
    const int layered = diffuse->sourceCount<fbx::LayeredTexture>();
    // Layered textures take precedence. When the property has any, file textures are not tried,
    // even if none of the layered ones gave an entry.
    for (int j = 0; j < layered; ++j) {
        fbx::Object* source = diffuse->source(fbx::Class::LayeredTexture, j);
        if (source != nullptr && source->isA(fbx::Class::LayeredTexture) &&
            readLayeredTexture(model, count, static_cast<fbx::LayeredTexture*>(source))) {
            return true;
        }
    }
    if (layered > 0) {
        return false;
    }
    const int textures = diffuse->sourceCount<fbx::Texture>();
    // Only the first source that is a file texture is used, and its result is returned at once.
    // Later file textures are never looked at.
    for (int j = 0; j < textures; ++j) {
        fbx::Object* source = diffuse->source(fbx::Class::FileTexture, j);
        if (source != nullptr && source->isA(fbx::Class::FileTexture)) {
            return readFileTexture(model, count, static_cast<fbx::FileTexture*>(source));
        }
    }
    return false;
}

bool FbxLoader::readFileTexture(Model* model, int count, fbx::FileTexture* texture)
{
    if (texture == nullptr) {
        return false;
    }
    model->addTexture(TEXTURES_PATH + textureEntryName(texture->fileName()), count);
    return true;
}

bool FbxLoader::readLayeredTexture(Model* model, int count, fbx::LayeredTexture* layered)
{
    std::vector<std::string> names;
    const int textures = layered->sourceCount<fbx::Texture>();
    for (int j = 0; j < textures; ++j) {
        fbx::Object* source = layered->source(fbx::Class::FileTexture, j);
        // This is all or nothing. Any source that is not a file texture rejects the whole layered
        // texture, and no names are added. A layered texture with no sources adds an empty list
        // and counts as success.
        if (source == nullptr || !source->isA(fbx::Class::FileTexture)) {
            return false;
        }
        names.push_back(TEXTURES_PATH + textureEntryName(static_cast<fbx::FileTexture*>(source)->fileName()));
    }
    model->addLayeredTextures(std::move(names), count);
    return true;
}

Vector4 FbxLoader::NodeTransform::normal(const Vector4& n) const
{
    // The normal matrix r carries the normal. Without rescaling it is a pure rotation, which
    // already keeps the length.
    const Vector4 turned = r.transform(n);
    if (!rescales) {
        return turned;
    }
    const float length = turned.length();
    // The cofactor matrix scales lengths by its factor, so the result is scaled back to the
    // input's length. A zero-length result is returned as it is, to avoid dividing by zero.
    return length > 0.0f ? turned.scale(n.length() / length) : turned;
}

FbxLoader::NodeTransform FbxLoader::nodeTransform(fbx::Node* node)
{
    fbx::AffineMatrix global = node->evaluateGlobalTransform();
    // The geometric transform applies to the mesh alone, not to children, so it is multiplied on
    // the right of the node's global transform.
    if (const std::optional<fbx::AffineMatrix> geometric = node->geometricTransform()) {
        global = global * *geometric;
    }
    const double determinant = global.determinant();
    // Rebuilt from parts, a sheared matrix would lose its shear, so the matrix itself is used with
    // the cofactor normal matrix. The fourth value records whether the determinant is negative.
    if (!global.rebuildsFromParts()) {
        // Translation, rotation and scaling cannot describe a shear: take the matrix itself.
        return {matrixOf(global), normalMatrix(global), true, determinant < 0.0, true};
    }
    const fbx::Double3 t = global.translation();
    const fbx::Double3 r = global.rotation();
    const fbx::Double3 s = global.scaling();
    const auto f = [](double v) { return static_cast<float>(v); };
    // The angles are applied X first, then Y, then Z, as the reader decomposes them.
    const Matrix rotation = Matrix::rotationZ(f(r[2])).multiply(Matrix::rotationY(f(r[1]))).multiply(Matrix::rotationX(f(r[0])));
    const Matrix m = Matrix::translation(f(t[0]), f(t[1]), f(t[2])).multiply(rotation).multiply(Matrix::scale(f(s[0]), f(s[1]), f(s[2])));
    // The tolerance is relative to the x scale. For scales (2, 2.000001, 2) it is 2e-6, the
    // differences stay within it, and the rotation alone serves for normals.
    const double tolerance = 1e-6 * std::fabs(s[0]);
    // A negative determinant, or scales that differ, need the cofactor normal matrix and
    // rescaling. The same holds when the x scale is zero, since the tolerance is then zero.
    const bool rotates = determinant > 0.0 && std::fabs(s[1] - s[0]) <= tolerance && std::fabs(s[2] - s[0]) <= tolerance;
    if (rotates) {
        return {m, rotation, false, false, true};
    }
    return {m, normalMatrix(global), true, determinant < 0.0, true};
}

bool FbxLoader::NodeTransform::finite() const
{
    return isFinite(m) && isFinite(r);
}

void FbxLoader::assembleControlPoints(Model* model, fbx::Mesh* mesh, const std::vector<Vector4>& points,
    CornerValues& values)
{
    // One vertex per control point. Where the elements give a point its own normal (by control
    // point, or one for all) it takes it; otherwise the last of its corners' wins, and points up
    // to the largest used that no corner uses get zero. A non-finite value, whose polygons were
    // left out, goes in as the missing one.
    MeshData& data = model->meshData();
    const std::vector<int>& corners = mesh->polygonVertices();
    enum class Source : char { None, Point, Corner };
    std::vector<Vector4> pointNormals(points.size(), MISSING_NORMAL);
    std::vector<Source> sources(points.size(), Source::None);
    for (int i = 0; i < static_cast<int>(points.size()); ++i) {
        // Corner and polygon are passed as -1, so only mappings that give a value for the control
        // point itself answer here.
        if (values.hasNormal(-1, i, -1)) {
            sources[static_cast<std::size_t>(i)] = Source::Point;
            pointNormals[static_cast<std::size_t>(i)] = values.normal(-1, i, -1);
        }
    }
    std::size_t used = 0;
    for (int p = 0; p < mesh->polygonCount(); ++p) {
        for (int k = mesh->polygonStart(p); k < mesh->polygonStart(p) + mesh->polygonSize(p); ++k) {
            const auto i = static_cast<std::size_t>(corners[static_cast<std::size_t>(k)]);
            // `used` ends one past the largest control point any corner uses. Points beyond it
            // keep MISSING_NORMAL, and unused points below it get zero.
            used = std::max(used, i + 1);
            if (sources[i] != Source::Point) {
                sources[i] = Source::Corner;
                // Corners that share a control point overwrite one another in polygon order, so
                // the last corner's normal is the one kept.
                pointNormals[i] = values.normal(k, static_cast<int>(i), p);
            }
        }
    }
    for (std::size_t i = 0; i < used; ++i) {
        if (sources[i] == Source::None) {
            pointNormals[i] = Vector4(0.0f, 0.0f, 0.0f, 1.0f);
        }
    }
    for (std::size_t i = 0; i < points.size(); ++i) {
        const Vector4 point = finiteOr(points[i], ORIGIN);
        const Vector4 normal = finiteOr(pointNormals[i], MISSING_NORMAL);
        data.addPosition(point);
        data.addNormal(normal);
        // Each vertex adds two debug line points, the point and the point moved along its normal,
        // so the normal lines draw as segments.
        data.addDebugLinePoint(point);
        data.addDebugLinePoint(point.add(normal));
    }
    // UVs as the file lists them: one per control point, or one per corner.
    const fbx::LayerElement* uvs = mesh->uvElement(0);
    if (uvs == nullptr) {
        return;
    }
    // By-control-point UVs line up one to one with the vertices above. Any other mapping adds one
    // UV per corner in polygon order, so the UV count then equals the corner count, not the point
    // count.
    if (uvs->mappingMode() == fbx::MappingMode::ByControlPoint) {
        for (int i = 0; i < static_cast<int>(points.size()); ++i) {
            data.addUV(finiteOr(values.uv(-1, i, -1), MISSING_UV));
        }
        return;
    }
    for (int p = 0; p < mesh->polygonCount(); ++p) {
        for (int k = mesh->polygonStart(p); k < mesh->polygonStart(p) + mesh->polygonSize(p); ++k) {
            data.addUV(finiteOr(values.uv(k, corners[static_cast<std::size_t>(k)], p), MISSING_UV));
        }
    }
}

bool FbxLoader::expandTriangles(Model* model, fbx::Mesh* mesh, const NodeTransform& transform,
    const MeshTriangles& triangles, const std::vector<Vector4>& points, CornerValues& values)
{
    MeshData& data = model->meshData();
    // `first` is the vertex count before this mesh. Truncating to it on failure undoes only this
    // mesh's vertices and keeps those of earlier meshes.
    const std::size_t first = data.positions().size();
    const std::vector<int>& corners = mesh->polygonVertices();
    for (std::size_t t = 0; t < triangles.polygons.size(); ++t) {
        const int polygon = triangles.polygons[t];
        for (std::size_t c = 0; c < 3; ++c) {
            // The position within the triangle goes through the transform's corner mapping before
            // indexing the corner list.
            const int k = triangles.corners[transform.corner(3 * t, c)];
            const int i = corners[static_cast<std::size_t>(k)];
            const Vector4 p = elementOr(points, i, ORIGIN);
            const Vector4 normal = values.normal(k, i, polygon);
            const Vector4 n = transform.normal(normal);
            const Vector2 uv = values.uv(k, i, polygon);
            // The raw normal is tested along with the placed one, so nonFinitePolygons, which
            // tests the same values, finds every polygon that made this check fail.
            if (!isFinite(p) || !isFinite(normal) || !isFinite(n) || !isFinite(uv)) {
                data.truncate(first);
                return false;
            }
            data.addPosition(p);
            data.addNormal(n);
            data.addUV(uv);
            data.addDebugLinePoint(p);
            data.addDebugLinePoint(p.add(n));
        }
    }
    return true;
}

void FbxLoader::readColliderMesh(Model* model, fbx::Mesh* mesh, fbx::Node*, const NodeTransform& placement,
    const MeshTriangles& triangles)
{
    const std::vector<Vector4> points = readControlPoints(mesh, placement);
    const std::vector<RefusedPolygon> refused = nonFinitePolygons(mesh, placement, triangles, points, nullptr);
    reportRefused(*mesh, refused);
    MeshTriangles finite;
    // `finite` is filled only when something was refused, and it outlives the call, so the
    // reference handed to buildCollider stays valid.
    buildCollider(model, mesh, placement, refused.empty() ? triangles : (finite = withoutPolygons(triangles, refused)), points);
}

void FbxLoader::buildCollider(Model* model, fbx::Mesh* mesh, const NodeTransform& placement,
    const MeshTriangles& triangles, const std::vector<Vector4>& points)
{
    const std::vector<int>& indices = mesh->polygonVertices();
    if (model->colliderMode() == 0) {
        const auto corner = [&](std::size_t first, std::size_t c) {
            const int k = triangles.corners[placement.corner(first, c)];
            return elementOr(points, indices[static_cast<std::size_t>(k)], ORIGIN);
        };
        // Steps whole triangles. The c + 2 bound means a trailing partial group of corners is
        // never read.
        for (std::size_t c = 0; c + 2 < triangles.corners.size(); c += 3) {
            model->addColliderTriangle({corner(c, 0), corner(c, 1), corner(c, 2)});
        }
    } else if (model->colliderMode() == 1) {
        // Non-finite points stay out of the bounds.
        bool found = false;
        Vector4 low = ORIGIN;
        float highX = 0.0f;
        // Every corner is looked at, including repeats and corners of refused polygons. Non-finite
        // points are skipped, so a single bad point cannot spoil the bounds.
        for (const int index : indices) {
            const Vector4 p = elementOr(points, index, ORIGIN);
            if (!isFinite(p)) {
                continue;
            }
            // The first finite point sets both low and highX. After it, each further point widens
            // them.
            low = found ? Vector4(std::min(low.x(), p.x()), std::min(low.y(), p.y()), std::min(low.z(), p.z()), 1.0f) : p;
            highX = found ? std::max(highX, p.x()) : p.x();
            found = true;
        }
        // With no finite point at all, no bounding volume is added.
        if (found) {
            const float halfSize = (highX - low.x()) * 0.5f;
            model->addBoundingVolume(BoundingVolume(halfSize, Vector4(low.x() + halfSize, low.y() + halfSize, low.z() + halfSize, 1.0f)));
        }
    }
}
