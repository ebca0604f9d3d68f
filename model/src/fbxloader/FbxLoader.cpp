// The FBX loader: imports a file through the reader and pours its meshes, texture entries and
// collider records into a Model.
#include "model/src/fbxloader/FbxLoader.h"

#include <algorithm>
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
    const fbx::Layer* layer = mesh->layer(0);
    const MeshTriangles grouped = groupedByMaterial(layer != nullptr ? layer->materials : nullptr, triangles);
    readIndices(model, mesh, grouped);
    const std::vector<Vector4> points = readControlPoints(mesh);
    const Normals normals = readNormals(mesh);
    const std::vector<Vector2> uvs = readUVs(mesh);
    readMaterials(model, mesh, node, grouped);
    assembleVertices(model, mesh, node, grouped, points, normals, uvs);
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
    const std::vector<int> counts = readMaterialVertexCounts(mesh, triangles);
    std::size_t next = 0;
    // Textures past the last count have no vertices to cover and add no entry.
    const auto nextCount = [&counts, &next](int& count) {
        if (next >= counts.size()) {
            return false;
        }
        count = counts[next];
        return true;
    };
    const int materials = node->sourceCount<fbx::SurfaceMaterial>();
    for (int m = 0; m < materials; ++m) {
        fbx::SurfaceMaterial* material = node->source<fbx::SurfaceMaterial>(m);
        const fbx::Property* diffuse = material != nullptr ? material->findProperty("DiffuseColor") : nullptr;
        if (diffuse == nullptr) {
            continue;
        }
        int count = 0;
        const int layered = diffuse->sourceCount<fbx::LayeredTexture>();
        if (layered > 0) {
            for (int j = 0; j < layered; ++j) {
                fbx::Object* source = diffuse->source(fbx::Class::LayeredTexture, j);
                if (source != nullptr && source->isA(fbx::Class::LayeredTexture) && nextCount(count)
                    && readLayeredTexture(model, count, static_cast<fbx::LayeredTexture*>(source))) {
                    ++next;
                }
            }
        } else {
            const int textures = diffuse->sourceCount<fbx::Texture>();
            for (int j = 0; j < textures; ++j) {
                fbx::Object* source = diffuse->source(fbx::Class::FileTexture, j);
                fbx::FileTexture* file = source != nullptr && source->isA(fbx::Class::FileTexture)
                    ? static_cast<fbx::FileTexture*>(source)
                    : nullptr;
                if (nextCount(count) && readFileTexture(model, count, file)) {
                    ++next;
                }
            }
        }
    }
}

std::vector<int> FbxLoader::readMaterialVertexCounts(fbx::Mesh* mesh, const MeshTriangles& triangles)
{
    const fbx::Layer* layer = mesh->layer(0);
    const fbx::LayerElement* element = layer != nullptr ? layer->materials : nullptr;
    if (element == nullptr) {
        return {};
    }
    const fbx::MappingMode mapping = element->mappingMode();
    if (mapping == fbx::MappingMode::AllSame) {
        return {static_cast<int>(triangles.corners.size())};
    }
    if (mapping != fbx::MappingMode::ByPolygon && mapping != fbx::MappingMode::ByPolygonVertex) {
        return {};
    }
    if (element->indexArray().count() == 0) {
        return {0};
    }
    // Runs of equal material indices over the corners of the grouped triangles.
    const std::vector<int> materials = cornerMaterials(element, triangles);
    std::vector<int> counts;
    for (std::size_t k = 0; k < materials.size(); ++k) {
        if (k == 0 || materials[k] != materials[k - 1]) {
            counts.push_back(0);
        }
        ++counts.back();
    }
    return counts;
}

bool FbxLoader::readFileTexture(Model* model, int vertexCount, fbx::FileTexture* texture)
{
    if (texture == nullptr) {
        return false;
    }
    model->addTexture(TEXTURES_PATH + textureEntryName(texture->fileName()), vertexCount);
    return true;
}

bool FbxLoader::readLayeredTexture(Model* model, int vertexCount, fbx::LayeredTexture* layered)
{
    std::vector<std::string> names;
    const int textures = layered->sourceCount<fbx::Texture>();
    for (int j = 0; j < textures; ++j) {
        fbx::Object* source = layered->source(fbx::Class::FileTexture, j);
        if (source == nullptr || !source->isA(fbx::Class::FileTexture)) {
            return false;
        }
        names.push_back(TEXTURES_PATH + textureEntryName(static_cast<fbx::FileTexture*>(source)->fileName()));
    }
    model->addLayeredTextures(names, vertexCount);
    return true;
}

Vector4 FbxLoader::NodeTransform::normal(const Vector4& n) const
{
    const Vector4 turned = r.transform(n);
    if (!sheared) {
        return turned;
    }
    const float length = turned.length();
    return length > 0.0f ? turned.scale(n.length() / length) : turned;
}

FbxLoader::NodeTransform FbxLoader::nodeTransform(fbx::Node* node)
{
    const fbx::AffineMatrix global = node->evaluateGlobalTransform();
    if (!global.rebuildsFromParts()) {
        // Translation, rotation and scaling cannot describe a shear: take the matrix itself.
        fbx::AffineMatrix linear = global;
        for (int row = 0; row < 3; ++row) {
            linear.at(row, 3) = 0.0;
        }
        return {matrixOf(global), matrixOf(linear).inverse().transpose(), true};
    }
    const fbx::Double3 t = global.translation();
    const fbx::Double3 r = global.rotation();
    const fbx::Double3 s = global.scaling();
    const auto f = [](double v) { return static_cast<float>(v); };
    // The angles are applied X first, then Y, then Z, as the reader decomposes them.
    const Matrix rotation = Matrix::rotationZ(f(r[2])).multiply(Matrix::rotationY(f(r[1]))).multiply(Matrix::rotationX(f(r[0])));
    const Matrix m = Matrix::translation(f(t[0]), f(t[1]), f(t[2])).multiply(rotation).multiply(Matrix::scale(f(s[0]), f(s[1]), f(s[2])));
    return {m, rotation, false};
}

void FbxLoader::assembleVertices(Model* model, fbx::Mesh* mesh, fbx::Node* node, const MeshTriangles& triangles,
    const std::vector<Vector4>& points, const Normals& normals, const std::vector<Vector2>& uvs)
{
    MeshData& data = model->meshData();
    if (model->kind() == MODEL_KIND_ANIMATED) {
        // One vertex per control point: corners of the same point share it, the last one's
        // normal wins, and points up to the largest used that no corner uses get zero.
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
            const Vector4 normal = elementOr(pointNormals, static_cast<int>(i), MISSING_NORMAL);
            data.addPosition(points[i]);
            data.addNormal(normal);
            data.addDebugLinePoint(points[i]);
            data.addDebugLinePoint(points[i].add(normal));
        }
        for (const Vector2& uv : uvs) {
            data.addUV(uv);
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
    for (const int k : triangles.corners) {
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
    buildCollider(model, mesh, node, triangles, readControlPoints(mesh));
}

void FbxLoader::buildCollider(Model* model, fbx::Mesh* mesh, fbx::Node* node, const MeshTriangles& triangles,
    const std::vector<Vector4>& points)
{
    const Vector4 origin(0.0f, 0.0f, 0.0f, 1.0f);
    const std::vector<int>& indices = mesh->polygonVertices();
    if (model->colliderMode() == 0) {
        const Matrix m = nodeTransform(node).m;
        const auto corner = [&](std::size_t c) {
            return m.transform(elementOr(points, indices[static_cast<std::size_t>(triangles.corners[c])], origin));
        };
        for (std::size_t c = 0; c + 2 < triangles.corners.size(); c += 3) {
            model->addColliderTriangle({corner(c), corner(c + 1), corner(c + 2)});
        }
    } else if (model->colliderMode() == 1 && !indices.empty()) {
        Vector4 low = elementOr(points, indices[0], origin);
        float highX = low.x();
        for (const int index : indices) {
            const Vector4 p = elementOr(points, index, origin);
            low = Vector4(std::min(low.x(), p.x()), std::min(low.y(), p.y()), std::min(low.z(), p.z()), 1.0f);
            highX = std::max(highX, p.x());
        }
        const float halfSize = (highX - low.x()) * 0.5f;
        model->addBoundingVolume(BoundingVolume(halfSize, Vector4(low.x() + halfSize, low.y() + halfSize, low.z() + halfSize, 1.0f)));
    }
}
