// The FBX loader: imports a file through the reader and pours its meshes, texture entries and
// collider records into a Model.
#include "model/src/fbxloader/FbxLoader.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <new>
#include <numeric>
#include <unordered_map>
#include <utility>

#include "app/AssetPaths.h"
#include "model/src/fbxloader/LayerIndex.h"
#include "platform/fbx/IOSettings.h"
#include "platform/fbx/Importer.h"
#include "platform/fbx/Manager.h"
#include "platform/fbx/Mesh.h"
#include "platform/fbx/Node.h"
#include "platform/fbx/Scene.h"
#include "platform/fbx/FileTexture.h"
#include "platform/fbx/LayeredTexture.h"
#include "platform/fbx/SurfaceMaterial.h"
#include "renderer/Model.h"

namespace {

// Where a file gives fewer normals or UVs than its corners use.
const Vector4 MISSING_NORMAL(0.0f, 1.0f, 0.0f, 1.0f);
const Vector2 MISSING_UV(0.0f, 0.0f);
const Vector4 ORIGIN(0.0f, 0.0f, 0.0f, 1.0f);

bool isFinite(const Vector4& v) { return std::isfinite(v.x()) && std::isfinite(v.y()) && std::isfinite(v.z()); }
bool isFinite(const Vector2& v) { return std::isfinite(v.u) && std::isfinite(v.v); }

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

template <typename T>
T finiteOr(const T& value, const T& other)
{
    return isFinite(value) ? value : other;
}

Vector4 point4(const fbx::Double4& d)
{
    return {static_cast<float>(d[0]), static_cast<float>(d[1]), static_cast<float>(d[2]), 1.0f};
}

template <typename T>
T elementOr(const std::vector<T>& list, int i, const T& missing)
{
    return i >= 0 && static_cast<std::size_t>(i) < list.size() ? list[static_cast<std::size_t>(i)] : missing;
}

Vector4 normalAt(const fbx::LayerArray& array, int i)
{
    fbx::Double4 value{};
    array.getAt(i, value);
    return point4(value);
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
    const double sign = a.determinant() < 0.0 ? -1.0 : 1.0;
    Matrix m;
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) {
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
        if (!manager_->readerRegistry().detectReaderFileFormat(path, format)) {
            format = manager_->readerRegistry().findReaderIdByDescription("FBX binary (*.fbx)");
        }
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
        manager_->destroy();
        manager_ = nullptr;
        ioSettings_ = nullptr;
        importedScene_ = nullptr;
    }
}

FbxLoader::~FbxLoader()
{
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
    indexOffset_ = present.empty() ? 0 : *std::max_element(present.begin(), present.end()) + 1;
    walk(model, node, &FbxLoader::readMesh);
    if (model->kind() == MODEL_KIND_STATIC) {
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
    walk(model, node, &FbxLoader::readColliderMesh);
}

void FbxLoader::walk(Model* model, fbx::Node* node, MeshRead read)
{
    // Each node before its children, children in index order; the node handed in is not read.
    std::vector<fbx::Node*> meshNodes;
    std::vector<fbx::Node*> pending;
    if (node != nullptr) {
        pending.push_back(node);
    }
    while (!pending.empty()) {
        fbx::Node* next = pending.back();
        pending.pop_back();
        if (next != node && next->mesh() != nullptr) {
            meshNodes.push_back(next);
        }
        for (int i = next->childCount() - 1; i >= 0; --i) {
            pending.push_back(next->child(i));
        }
    }
    // Counted before anything is triangulated or expanded, so that a small file that would
    // expand past memory costs nothing.
    const std::size_t corners = plannedCorners(meshNodes);
    if (corners > MAX_CORNERS) {
        std::printf("ERROR %s : %d FbxLoader cannot read the meshes: they have up to %zu triangle corners, more than the %zu one model may hold\n", __FILE__, __LINE__, corners, MAX_CORNERS);
        return;
    }
    std::vector<MeshTriangles> triangles;
    triangles.reserve(meshNodes.size());
    for (fbx::Node* meshNode : meshNodes) {
        if (!nodeTransform(meshNode).finite()) {
            std::printf("ERROR %s : %d FbxLoader refuses the file: the transform of node '%s' is not finite\n", __FILE__, __LINE__, meshNode->name().c_str());
            return;
        }
        std::vector<RefusedPolygon> refused;
        triangles.push_back(triangulate(*meshNode->mesh(), refused));
        reportRefused(*meshNode->mesh(), refused);
    }
    for (std::size_t m = 0; m < meshNodes.size(); ++m) {
        (this->*read)(model, meshNodes[m]->mesh(), meshNodes[m], triangles[m]);
    }
}

std::size_t FbxLoader::plannedCorners(const std::vector<fbx::Node*>& meshNodes)
{
    // A polygon of n corners gives at most n - 2 triangles; each mesh is counted once for every
    // node that holds it, and its polygons are summed once.
    std::unordered_map<const fbx::Mesh*, std::size_t> perMesh;
    std::size_t total = 0;
    for (const fbx::Node* meshNode : meshNodes) {
        const fbx::Mesh* mesh = meshNode->mesh();
        const auto [found, added] = perMesh.try_emplace(mesh, 0);
        if (added) {
            for (int p = 0; p < mesh->polygonCount(); ++p) {
                found->second += 3 * static_cast<std::size_t>(std::max(mesh->polygonSize(p) - 2, 0));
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

void FbxLoader::readMesh(Model* model, fbx::Mesh* mesh, fbx::Node* node, const MeshTriangles& triangles)
{
    const std::vector<Vector4> points = readControlPoints(mesh);
    const Normals normals = readNormals(mesh);
    const std::vector<Vector2> uvs = readUVs(mesh);
    // Only a static model's corners are placed by the node.
    const NodeTransform placement = model->kind() == MODEL_KIND_STATIC ? nodeTransform(node) : NodeTransform{};
    const MeshTriangles kept = finiteTriangles(mesh, placement, triangles, points, normals, uvs);
    const fbx::Layer* layer = mesh->layer(0);
    const MeshTriangles grouped = groupedByMaterial(layer != nullptr ? layer->materials : nullptr, kept);
    readIndices(model, mesh, grouped);
    readMaterials(model, mesh, node, grouped);
    assembleVertices(model, mesh, node, grouped, points, normals, uvs);
}

MeshTriangles FbxLoader::finiteTriangles(fbx::Mesh* mesh, const NodeTransform& placement,
    const MeshTriangles& triangles, const std::vector<Vector4>& points, const Normals& normals,
    const std::vector<Vector2>& uvs)
{
    const auto fault = [&](int k) -> const char* {
        const int i = mesh->polygonVertices()[static_cast<std::size_t>(k)];
        const Vector4 normal = elementOr(normals.values, normals.byCorner ? k : i, MISSING_NORMAL);
        if (!isFinite(normal)) {
            return "a corner's normal is not finite";
        }
        if (!isFinite(elementOr(uvs, k, MISSING_UV))) {
            return "a corner's UV is not finite";
        }
        if (!isFinite(placement.m.transform(elementOr(points, i, ORIGIN))) || !isFinite(placement.normal(normal))) {
            return "a corner is not finite once placed by its node";
        }
        return nullptr;
    };
    // The triangles of one polygon are consecutive.
    MeshTriangles kept;
    std::vector<RefusedPolygon> refused;
    std::size_t end = 0;
    for (std::size_t first = 0; first < triangles.polygons.size(); first = end) {
        const int polygon = triangles.polygons[first];
        const char* reason = nullptr;
        for (end = first; end < triangles.polygons.size() && triangles.polygons[end] == polygon; ++end) {
            for (std::size_t k = 3 * end; k < 3 * end + 3 && reason == nullptr; ++k) {
                reason = fault(triangles.corners[k]);
            }
        }
        if (reason != nullptr) {
            refused.push_back({polygon, reason});
            continue;
        }
        const auto corners = triangles.corners.begin();
        kept.corners.insert(kept.corners.end(), corners + static_cast<std::ptrdiff_t>(3 * first),
                            corners + static_cast<std::ptrdiff_t>(3 * end));
        kept.polygons.insert(kept.polygons.end(), end - first, polygon);
    }
    reportRefused(*mesh, refused);
    return kept;
}

void FbxLoader::readIndices(Model* model, fbx::Mesh* mesh, const MeshTriangles& triangles)
{
    if (model->kind() != MODEL_KIND_ANIMATED) {
        return;
    }
    const int offset = indexOffset_;
    std::vector<int> indices;
    indices.reserve(triangles.corners.size());
    for (const int k : triangles.corners) {
        indices.push_back(mesh->polygonVertices()[static_cast<std::size_t>(k)] + offset);
        indexOffset_ = std::max(indexOffset_, indices.back() + 1);
    }
    model->meshData().appendIndices(std::move(indices));
}

std::vector<Vector4> FbxLoader::readControlPoints(fbx::Mesh* mesh)
{
    std::vector<Vector4> points;
    points.reserve(static_cast<std::size_t>(mesh->controlPointsCount()));
    for (int i = 0; i < mesh->controlPointsCount(); ++i) {
        points.push_back(point4(mesh->controlPointAt(i)));
    }
    return points;
}

FbxLoader::Normals FbxLoader::readNormals(fbx::Mesh* mesh)
{
    Normals normals;
    const fbx::LayerElement* element = mesh->normalElement(0);
    if (element == nullptr) {
        return normals;
    }
    // The reader has checked that every element index stays inside the direct array.
    const auto elementIndex = [element](int i) {
        if (element->referenceMode() == fbx::ReferenceMode::Direct) {
            return i;
        }
        return element->referenceMode() == fbx::ReferenceMode::IndexToDirect ? indexAt(element->indexArray(), i) : 0;
    };
    int count = 0;
    if (element->mappingMode() == fbx::MappingMode::ByPolygonVertex) {
        normals.byCorner = true;
        count = mesh->polygonVertexCount();
    } else if (element->mappingMode() == fbx::MappingMode::ByControlPoint) {
        count = mesh->controlPointsCount();
    }
    for (int i = 0; i < count; ++i) {
        normals.values.push_back(normalAt(element->directArray(), elementIndex(i)));
    }
    return normals;
}

std::vector<Vector2> FbxLoader::readUVs(fbx::Mesh* mesh)
{
    std::vector<Vector2> uvs;
    const fbx::LayerElement* element = mesh->uvElement(0);
    if (element == nullptr) {
        return uvs;
    }
    const auto uvAt = [element](int i) {
        fbx::Double2 value{};
        element->directArray().getAt(i, value);
        return Vector2(static_cast<float>(value[0]), static_cast<float>(value[1]));
    };
    if (element->referenceMode() == fbx::ReferenceMode::Direct) {
        for (int i = 0; i < mesh->diffuseUVCount(); ++i) {
            uvs.push_back(uvAt(i));
        }
    } else if (element->referenceMode() == fbx::ReferenceMode::IndexToDirect) {
        for (int i = 0; i < mesh->polygonVertexCount(); ++i) {
            uvs.push_back(uvAt(indexAt(element->indexArray(), i)));
        }
    }
    return uvs;
}

void FbxLoader::readMaterials(Model* model, fbx::Mesh* mesh, fbx::Node* node, const MeshTriangles& triangles)
{
    if (mesh->layerCount() == 0) {
        return;
    }
    // Each material slot's corners go to its own entry. The corners of a slot that gives no
    // entry go to the next entry of this mesh, or to its last one, so that the mesh's entries
    // cover its corners and no later mesh's entries start early.
    std::vector<std::pair<EntryNames, int>> entries;
    int carried = 0;
    const int materials = node->sourceCount<fbx::SurfaceMaterial>();
    for (const MaterialRun& run : readMaterialVertexCounts(mesh, triangles)) {
        std::optional<EntryNames> entry = run.material >= 0 && run.material < materials
            ? readMaterialTexture(node->source<fbx::SurfaceMaterial>(run.material))
            : std::nullopt;
        if (!entry) {
            carried += run.vertexCount;
            continue;
        }
        entries.emplace_back(std::move(*entry), run.vertexCount + carried);
        carried = 0;
    }
    if (carried > 0) {
        // A mesh without a single texture gets an empty layered set.
        if (entries.empty()) {
            entries.emplace_back(EntryNames{{}, true}, 0);
        }
        entries.back().second += carried;
    }
    for (auto& [entry, count] : entries) {
        if (entry.layered) {
            model->addLayeredTextures(std::move(entry.names), count);
        } else {
            model->addTexture(std::move(entry.names.front()), count);
        }
    }
}

std::vector<FbxLoader::MaterialRun> FbxLoader::readMaterialVertexCounts(fbx::Mesh* mesh, const MeshTriangles& triangles)
{
    const fbx::Layer* layer = mesh->layer(0);
    const fbx::LayerElement* element = layer != nullptr ? layer->materials : nullptr;
    if (element == nullptr) {
        return {};
    }
    const fbx::MappingMode mapping = element->mappingMode();
    if (mapping == fbx::MappingMode::AllSame) {
        return {{indexAt(element->indexArray(), 0), static_cast<int>(triangles.corners.size())}};
    }
    if (mapping != fbx::MappingMode::ByPolygon && mapping != fbx::MappingMode::ByPolygonVertex) {
        return {};
    }
    if (element->indexArray().count() == 0) {
        return {{0, 0}};
    }
    // Runs of equal material indices over the corners of the grouped triangles: one per slot.
    const std::vector<int> materials = cornerMaterials(element, triangles);
    std::vector<MaterialRun> runs;
    for (std::size_t k = 0; k < materials.size(); ++k) {
        if (k == 0 || materials[k] != materials[k - 1]) {
            runs.push_back({materials[k], 0});
        }
        ++runs.back().vertexCount;
    }
    return runs;
}

std::optional<FbxLoader::EntryNames> FbxLoader::readMaterialTexture(fbx::SurfaceMaterial* material)
{
    const fbx::Property* diffuse = material != nullptr ? material->findProperty("DiffuseColor") : nullptr;
    if (diffuse == nullptr) {
        return std::nullopt;
    }
    // The first of the property's textures that gives an entry.
    const int layered = diffuse->sourceCount<fbx::LayeredTexture>();
    for (int j = 0; j < layered; ++j) {
        fbx::Object* source = diffuse->source(fbx::Class::LayeredTexture, j);
        if (source != nullptr && source->isA(fbx::Class::LayeredTexture)) {
            if (std::optional<EntryNames> entry = readLayeredTexture(static_cast<fbx::LayeredTexture*>(source))) {
                return entry;
            }
        }
    }
    if (layered > 0) {
        return std::nullopt;
    }
    const int textures = diffuse->sourceCount<fbx::Texture>();
    for (int j = 0; j < textures; ++j) {
        fbx::Object* source = diffuse->source(fbx::Class::FileTexture, j);
        if (source != nullptr && source->isA(fbx::Class::FileTexture)) {
            return readFileTexture(static_cast<fbx::FileTexture*>(source));
        }
    }
    return std::nullopt;
}

FbxLoader::EntryNames FbxLoader::readFileTexture(fbx::FileTexture* texture)
{
    return EntryNames{{TEXTURES_PATH + textureEntryName(texture->fileName())}, false};
}

std::optional<FbxLoader::EntryNames> FbxLoader::readLayeredTexture(fbx::LayeredTexture* layered)
{
    EntryNames entry{{}, true};
    const int textures = layered->sourceCount<fbx::Texture>();
    for (int j = 0; j < textures; ++j) {
        fbx::Object* source = layered->source(fbx::Class::FileTexture, j);
        if (source == nullptr || !source->isA(fbx::Class::FileTexture)) {
            return std::nullopt;
        }
        entry.names.push_back(TEXTURES_PATH + textureEntryName(static_cast<fbx::FileTexture*>(source)->fileName()));
    }
    return entry;
}

Vector4 FbxLoader::NodeTransform::normal(const Vector4& n) const
{
    const Vector4 turned = r.transform(n);
    if (!rescales) {
        return turned;
    }
    const float length = turned.length();
    return length > 0.0f ? turned.scale(n.length() / length) : turned;
}

FbxLoader::NodeTransform FbxLoader::nodeTransform(fbx::Node* node)
{
    fbx::AffineMatrix global = node->evaluateGlobalTransform();
    if (const std::optional<fbx::AffineMatrix> geometric = node->geometricTransform()) {
        global = global * *geometric;
    }
    const double determinant = global.determinant();
    if (!global.rebuildsFromParts()) {
        // Translation, rotation and scaling cannot describe a shear: take the matrix itself.
        return {matrixOf(global), normalMatrix(global), true, determinant < 0.0};
    }
    const fbx::Double3 t = global.translation();
    const fbx::Double3 r = global.rotation();
    const fbx::Double3 s = global.scaling();
    const auto f = [](double v) { return static_cast<float>(v); };
    // The angles are applied X first, then Y, then Z, as the reader decomposes them.
    const Matrix rotation = Matrix::rotationZ(f(r[2])).multiply(Matrix::rotationY(f(r[1]))).multiply(Matrix::rotationX(f(r[0])));
    const Matrix m = Matrix::translation(f(t[0]), f(t[1]), f(t[2])).multiply(rotation).multiply(Matrix::scale(f(s[0]), f(s[1]), f(s[2])));
    const double tolerance = 1e-6 * std::fabs(s[0]);
    const bool rotates = determinant > 0.0 && std::fabs(s[1] - s[0]) <= tolerance && std::fabs(s[2] - s[0]) <= tolerance;
    if (rotates) {
        return {m, rotation, false, false};
    }
    return {m, normalMatrix(global), true, determinant < 0.0};
}

bool FbxLoader::NodeTransform::finite() const
{
    return isFinite(m) && isFinite(r);
}

void FbxLoader::assembleVertices(Model* model, fbx::Mesh* mesh, fbx::Node* node, const MeshTriangles& triangles,
    const std::vector<Vector4>& points, const Normals& normals, const std::vector<Vector2>& uvs)
{
    MeshData& data = model->meshData();
    if (model->kind() == MODEL_KIND_ANIMATED) {
        // One vertex per control point: corners of the same point share it, the last one's
        // normal wins, and points up to the largest used that no corner uses get zero. A
        // non-finite value, whose polygons were left out, goes in as the missing one.
        std::vector<Vector4> pointNormals = normals.values;
        if (normals.byCorner) {
            std::map<int, Vector4> byPoint;
            for (int k = 0; k < mesh->polygonVertexCount(); ++k) {
                byPoint[mesh->polygonVertices()[static_cast<std::size_t>(k)]] = normals.values[static_cast<std::size_t>(k)];
            }
            pointNormals.assign(byPoint.empty() ? 0 : static_cast<std::size_t>(byPoint.rbegin()->first) + 1,
                Vector4(0.0f, 0.0f, 0.0f, 1.0f));
            for (const auto& [point, normal] : byPoint) {
                pointNormals[static_cast<std::size_t>(point)] = normal;
            }
        }
        for (std::size_t i = 0; i < points.size(); ++i) {
            const Vector4 point = finiteOr(points[i], ORIGIN);
            const Vector4 normal = finiteOr(elementOr(pointNormals, static_cast<int>(i), MISSING_NORMAL), MISSING_NORMAL);
            data.addPosition(point);
            data.addNormal(normal);
            data.addDebugLinePoint(point);
            data.addDebugLinePoint(point.add(normal));
        }
        for (const Vector2& uv : uvs) {
            data.addUV(finiteOr(uv, MISSING_UV));
        }
    } else if (model->kind() == MODEL_KIND_STATIC) {
        expandTriangles(model, mesh, nodeTransform(node), triangles, points, normals, uvs);
    }
}

void FbxLoader::expandTriangles(Model* model, fbx::Mesh* mesh, const NodeTransform& transform,
    const MeshTriangles& triangles, const std::vector<Vector4>& points, const Normals& normals,
    const std::vector<Vector2>& uvs)
{
    MeshData& data = model->meshData();
    for (std::size_t c = 0; c < triangles.corners.size(); ++c) {
        const int k = triangles.corners[transform.corner(c - c % 3, c % 3)];
        const int i = mesh->polygonVertices()[static_cast<std::size_t>(k)];
        const Vector4 p = transform.m.transform(elementOr(points, i, Vector4(0.0f, 0.0f, 0.0f, 1.0f)));
        const Vector4 n = transform.normal(elementOr(normals.values, normals.byCorner ? k : i, MISSING_NORMAL));
        data.addPosition(p);
        data.addNormal(n);
        data.addUV(elementOr(uvs, k, MISSING_UV));
        data.addDebugLinePoint(p);
        data.addDebugLinePoint(p.add(n));
    }
}

void FbxLoader::readColliderMesh(Model* model, fbx::Mesh* mesh, fbx::Node* node, const MeshTriangles& triangles)
{
    const std::vector<Vector4> points = readControlPoints(mesh);
    buildCollider(model, mesh, node, finiteTriangles(mesh, nodeTransform(node), triangles, points, Normals{}, {}), points);
}

void FbxLoader::buildCollider(Model* model, fbx::Mesh* mesh, fbx::Node* node, const MeshTriangles& triangles,
    const std::vector<Vector4>& points)
{
    const Vector4 origin(0.0f, 0.0f, 0.0f, 1.0f);
    const std::vector<int>& indices = mesh->polygonVertices();
    if (model->colliderMode() == 0) {
        const NodeTransform transform = nodeTransform(node);
        const auto corner = [&](std::size_t first, std::size_t c) {
            const int k = triangles.corners[transform.corner(first, c)];
            return transform.m.transform(elementOr(points, indices[static_cast<std::size_t>(k)], origin));
        };
        for (std::size_t c = 0; c + 2 < triangles.corners.size(); c += 3) {
            model->addColliderTriangle({corner(c, 0), corner(c, 1), corner(c, 2)});
        }
    } else if (model->colliderMode() == 1) {
        // Non-finite points stay out of the bounds.
        bool found = false;
        Vector4 low = origin;
        float highX = 0.0f;
        for (const int index : indices) {
            const Vector4 p = elementOr(points, index, origin);
            if (!isFinite(p)) {
                continue;
            }
            low = found ? Vector4(std::min(low.x(), p.x()), std::min(low.y(), p.y()), std::min(low.z(), p.z()), 1.0f) : p;
            highX = found ? std::max(highX, p.x()) : p.x();
            found = true;
        }
        if (found) {
            const float halfSize = (highX - low.x()) * 0.5f;
            model->addBoundingVolume(BoundingVolume(halfSize, Vector4(low.x() + halfSize, low.y() + halfSize, low.z() + halfSize, 1.0f)));
        }
    }
}
