// libFuzzer target for the FBX loader: the first byte picks the model kind, the rest is a binary
// or ASCII file that the reader imports and the loader walks into a Model, everything before the
// GL upload. The model's lists must stay in step, never point past each other, and a static
// model's texture list must cover its corners.
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "renderer/drawables/Model.h"
#include "tests/fuzz/FuzzImport.h"

namespace {

void require(bool holds)
{
    if (!holds) {
        std::abort();
    }
}

bool finite(const Vector4& v) { return std::isfinite(v.x()) && std::isfinite(v.y()) && std::isfinite(v.z()); }

void check(const Model& model)
{
    const MeshData& data = model.meshData();
    const std::size_t vertices = data.positions().size();
    require(data.normals().size() == vertices);
    require(data.debugLines().size() == 2 * vertices);
    for (const int index : data.indices()) {
        require(index >= 0 && static_cast<std::size_t>(index) < vertices);
    }
    if (model.kind() == MODEL_KIND_STATIC) {
        require(data.uvs().size() == vertices);
        require(data.indices().size() == vertices);
        require(vertices % 3 == 0);
    }
    std::size_t covered = 0;
    for (const TextureEntry& entry : model.textures()) {
        require(entry.vertexCount >= 0);
        covered += static_cast<std::size_t>(entry.vertexCount);
    }
    // A static model's entries split its corners between them, every corner in one entry.
    require(model.kind() != MODEL_KIND_STATIC || covered == vertices);
    for (const Vector4& p : data.positions()) {
        require(finite(p));
    }
    for (const Vector4& n : data.normals()) {
        require(finite(n));
    }
    for (const ColliderTriangle& t : model.collider().triangles()) {
        require(finite(t.a) && finite(t.b) && finite(t.c));
    }
}

} // namespace

// The loader prints a line for nearly every fuzzed file: kept out of libFuzzer's log.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    require(std::freopen("/dev/null", "w", stdout) != nullptr);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0) {
        return -1;
    }
    const int kind = data[0] % 2 == 0 ? MODEL_KIND_STATIC : MODEL_KIND_ANIMATED;
    const Model model(writeScratch(data + 1, size - 1), nullptr, kind);
    check(model);
    return 0;
}
