// Small FBX scene descriptions for the loader tests, and what the loader wrote into a Model in a
// form the checks can compare and print.
#pragma once

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "renderer/drawables/Model.h"
#include "tools/fbxwriter/FbxWriter.h"

using Float4 = std::array<float, 4>;
using Float2 = std::array<float, 2>;
using Entry = std::pair<std::string, int>;

// The encodings every file-reading case is checked in.
fbxwriter::WriteOptions binary7400();
fbxwriter::WriteOptions binary7500Compressed();
fbxwriter::WriteOptions ascii7400();

// A mesh of the given polygons (control-point indices) over the given points.
fbxwriter::MeshDescription meshOf(const std::string& name, std::vector<fbx::Double3> points,
                                  std::vector<std::vector<int>> polygons);
// `count` separate triangles; triangle t has the control points (t, 0, 0), (t + 1, 0, 0), (t, 1, 0).
fbxwriter::MeshDescription separateTriangles(const std::string& name, int count);
// A quad of control points 0..3 split into the triangles (0, 1, 2) and (0, 2, 3).
fbxwriter::MeshDescription quadMesh(const std::string& name);
fbxwriter::TextureDescription fileTexture(const std::string& fileName);
fbxwriter::TextureDescription layeredTexture(std::vector<fbxwriter::TextureDescription> layers);
fbxwriter::MaterialDescription materialWith(std::vector<fbxwriter::TextureDescription> textures);
// Adds the mesh and a node that holds it, with the given materials added too; returns the node's position.
int addMeshNode(fbxwriter::SceneDescription& scene, fbxwriter::MeshDescription mesh, int parent = -1,
                std::vector<fbxwriter::MaterialDescription> materials = {});

std::vector<Float4> float4s(const std::vector<Vector4>& list);
std::vector<Float2> float2s(const std::vector<Vector2>& list);
Float4 float4(const Vector4& v);
std::vector<Entry> entries(const Model& model);
// Size of the element buffer that the model's vertex array reads, from GL.
int elementBufferBytes(Model& model);
// TEXTURES_PATH + name.
std::string texturePath(const std::string& name);
