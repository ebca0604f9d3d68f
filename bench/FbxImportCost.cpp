// `fbx_import_cost [--rounds N] [--only model|loader|reader|assimp] <model name>...` measures, for
// each model file under MESHES_PATH, our import beside Assimp's over alternating rounds: the whole
// kind-0 Model from the file (with its upload, shaders and collider file), the import into a Model's
// lists (reader, loader and the lists it builds, no upload), our reader alone, and Assimp's import
// with triangulation. Every import runs in a process of its own, which measures its time and how
// far its peak resident size rose; `--only` runs one of them (to profile it). Run from
// build/stage/bin under an X server.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include <assimp/Importer.hpp>
#include <assimp/postprocess.h>
#include <assimp/scene.h>

#include "app/AssetPaths.h"
#include "app/ViewBroadcaster.h"
#include "bench/IsolatedRun.h"
#include "bench/Statistics.h"
#include "model/src/fbxloader/FbxLoader.h"
#include "platform/fbx/IOSettings.h"
#include "platform/fbx/Importer.h"
#include "platform/fbx/Manager.h"
#include "platform/fbx/Mesh.h"
#include "platform/fbx/Node.h"
#include "platform/fbx/Scene.h"
#include "renderer/drawables/Model.h"

#include <GLFW/glfw3.h>

namespace {

enum Side { MODEL, LOADER, READER, ASSIMP, SIDES };
const char* const SIDE_NAMES[SIDES] = {"model", "loader", "reader", "assimp"};

// SIDES for a name that is none of them.
int sideNamed(const char* name)
{
    int side = 0;
    while (side < SIDES && std::strcmp(name, SIDE_NAMES[side]) != 0) {
        ++side;
    }
    return side;
}

bool hiddenContext()
{
    glfwSetErrorCallback([](int code, const char* text) { std::fprintf(stderr, "GLFW error %d: %s\n", code, text); });
    if (!glfwInit()) {
        return false;
    }
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 4);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 3);
    glfwWindowHint(GLFW_OPENGL_PROFILE, GLFW_OPENGL_CORE_PROFILE);
    glfwWindowHint(GLFW_VISIBLE, GLFW_FALSE);
    GLFWwindow* window = glfwCreateWindow(64, 64, "fbx-import-cost", nullptr, nullptr);
    if (window == nullptr) {
        return false;
    }
    glfwMakeContextCurrent(window);
    return true;
}

std::size_t sceneCorners(fbx::Node* node)
{
    std::size_t corners = node->mesh() != nullptr ? static_cast<std::size_t>(node->mesh()->polygonVertexCount()) : 0;
    for (int i = 0; i < node->childCount(); ++i) {
        corners += sceneCorners(node->child(i));
    }
    return corners;
}

// The whole Model: its count is the corners of its lists.
StepOutcome modelImport(const std::string& name)
{
    ViewBroadcaster broadcaster;
    const Model* model = new Model(name, &broadcaster, MODEL_KIND_STATIC);
    const std::size_t corners = model->meshData().positions().size();
    return {corners > 0, corners};
}

// The loader's walk into the lists of a Model that has none yet, as the file constructor runs it
// before the upload: its count is the corners of the lists.
StepOutcome loaderImport(const std::string& path, Model& model)
{
    FbxLoader* loader = new FbxLoader(path);
    if (loader->scene() != nullptr) {
        loader->loadMeshes(&model, loader->scene()->rootNode());
    }
    delete loader;
    const std::size_t corners = model.meshData().positions().size();
    return {corners > 0, corners};
}

// The reader's import into a scene of its own: its count is the polygon corners of the scene.
StepOutcome readerImport(const std::string& path)
{
    fbx::Manager* manager = fbx::Manager::create();
    manager->setIOSettings(fbx::IOSettings::create(manager, "IOSRoot"));
    fbx::Scene* scene = fbx::Scene::create(manager, "");
    fbx::Importer* importer = fbx::Importer::create(manager, "");
    int format = -1;
    manager->readerRegistry().detectReaderFileFormat(path, format);
    const bool ok = importer->initialize(path, format, manager->ioSettings()) && importer->import(scene);
    return {ok, ok ? sceneCorners(scene->rootNode()) : 0};
}

// Assimp triangulates and otherwise keeps what the file gives: a vertex per polygon corner, normals
// and UVs as read. Its count is the vertices of its meshes.
StepOutcome assimpImport(const std::string& path)
{
    Assimp::Importer* importer = new Assimp::Importer();
    const aiScene* scene = importer->ReadFile(path, aiProcess_Triangulate);
    if (scene == nullptr) {
        return {};
    }
    std::size_t vertices = 0;
    for (unsigned m = 0; m < scene->mNumMeshes; ++m) {
        vertices += scene->mMeshes[m]->mNumVertices;
    }
    return {vertices > 0, vertices};
}

IsolatedResult measure(Side side, const std::string& name)
{
    const std::string path = MESHES_PATH + name;
    switch (side) {
    case MODEL:
        return runIsolated(hiddenContext, [&] { return modelImport(name); });
    case LOADER: {
        ViewBroadcaster broadcaster;
        Model* empty = nullptr;
        const auto prepare = [&] {
            MeshData none;
            empty = hiddenContext() ? new Model(&broadcaster, none, nullptr) : nullptr;
            return empty != nullptr;
        };
        return runIsolated(prepare, [&] { return loaderImport(path, *empty); });
    }
    case READER:
        return runIsolated([] { return true; }, [&] { return readerImport(path); });
    default:
        return runIsolated([] { return true; }, [&] { return assimpImport(path); });
    }
}

// Reads the file once so that every round finds it in the page cache; its size, or -1.
long warmUp(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::vector<char> chunk(1 << 20);
    long size = 0;
    while (in.read(chunk.data(), static_cast<std::streamsize>(chunk.size())) || in.gcount() > 0) {
        size += static_cast<long>(in.gcount());
    }
    return in.bad() || size == 0 ? -1 : size;
}

struct FileSummary {
    std::string name;
    Summary seconds[SIDES];
    Summary peak[SIDES];
};

double ratio(double ours, double theirs) { return theirs > 0.0 ? ours / theirs : 0.0; }

bool measureFile(const std::string& name, int rounds, int only, FileSummary& summary)
{
    const long size = warmUp(MESHES_PATH + name);
    if (size < 0) {
        std::printf("%s: cannot read %s\n", name.c_str(), (MESHES_PATH + name).c_str());
        return false;
    }
    std::printf("\n%s, %.1f MB\n", name.c_str(), static_cast<double>(size) / 1e6);
    std::printf("%5s  %-6s %8s %10s %10s %12s %10s\n", "round", "import", "seconds", "peak MiB", "base MiB",
                "page faults", "count");
    std::vector<double> seconds[SIDES];
    std::vector<double> peak[SIDES];
    bool ok = true;
    for (int round = 1; round <= rounds; ++round) {
        // Alternate the order, so that neither side always runs first after the other's exit.
        for (int k = 0; k < SIDES; ++k) {
            const Side side = static_cast<Side>(round % 2 == 1 ? k : SIDES - 1 - k);
            if (only != SIDES && side != only) {
                continue;
            }
            const IsolatedResult r = measure(side, name);
            if (!r.ran) {
                std::printf("%5d  %-6s %s\n", round, SIDE_NAMES[side], r.failure.c_str());
                ok = false;
                continue;
            }
            std::printf("%5d  %-6s %8.3f %10.1f %10.1f %12ld %10zu%s\n", round, SIDE_NAMES[side], r.seconds,
                        r.peakMegabytes, r.baseMegabytes, r.pageFaults, r.count, r.ok ? "" : "  (failed)");
            ok = ok && r.ok;
            seconds[side].push_back(r.seconds);
            peak[side].push_back(r.peakMegabytes);
        }
    }
    summary.name = name;
    for (int side = 0; side < SIDES; ++side) {
        summary.seconds[side] = summarise(seconds[side]);
        summary.peak[side] = summarise(peak[side]);
    }
    return ok;
}

void printSummary(const std::vector<FileSummary>& files)
{
    std::printf("\nmedians over the rounds (peak: above the process's size before the import)\n");
    std::printf("%-34s %-6s %8s %8s %8s %10s %10s %8s\n", "file", "ours", "s", "assimp s", "ratio", "MiB",
                "assimp MiB", "ratio");
    for (const FileSummary& f : files) {
        for (const Side side : {MODEL, LOADER, READER}) {
            std::printf("%-34s %-6s %8.3f %8.3f %8.2f %10.1f %10.1f %8.2f\n", f.name.c_str(), SIDE_NAMES[side],
                        f.seconds[side].median, f.seconds[ASSIMP].median,
                        ratio(f.seconds[side].median, f.seconds[ASSIMP].median), f.peak[side].median,
                        f.peak[ASSIMP].median, ratio(f.peak[side].median, f.peak[ASSIMP].median));
        }
    }
}

} // namespace

int main(int argc, char** argv)
{
    int rounds = 3;
    int only = SIDES;
    bool usable = true;
    std::vector<std::string> names;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--rounds") == 0 && i + 1 < argc) {
            rounds = std::atoi(argv[++i]);
        } else if (std::strcmp(argv[i], "--only") == 0 && i + 1 < argc) {
            only = sideNamed(argv[++i]);
            usable = usable && only != SIDES;
        } else {
            names.emplace_back(argv[i]);
        }
    }
    if (!usable || names.empty() || rounds < 1) {
        std::fprintf(stderr, "usage: fbx_import_cost [--rounds N] [--only model|loader|reader|assimp] <model name under %s>...\n",
                     MESHES_PATH.c_str());
        return 2;
    }
    std::vector<FileSummary> files;
    bool ok = true;
    for (const std::string& name : names) {
        FileSummary summary;
        ok = measureFile(name, rounds, only, summary) && ok;
        files.push_back(summary);
    }
    printSummary(files);
    return ok ? 0 : 1;
}
