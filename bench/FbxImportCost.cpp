// `fbx_import_cost <model name>` builds a Model of kind 0 from MESHES_PATH + name on a hidden
// context and prints what it cost: the reader's import alone, then the whole Model, and the
// process's peak resident size. Run from build/stage/bin, one file per process.
#include <chrono>
#include <cstdio>
#include <string>
#include <sys/resource.h>

#include "app/AssetPaths.h"
#include "app/ViewBroadcaster.h"
#include "platform/fbx/IOSettings.h"
#include "platform/fbx/Importer.h"
#include "platform/fbx/Manager.h"
#include "platform/fbx/Scene.h"
#include "renderer/drawables/Model.h"

#include <GLFW/glfw3.h>

namespace {

double secondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The reader's import of the file into a scene of its own: true when it succeeded.
bool importOnly(const std::string& path, std::string& status)
{
    fbx::Manager* manager = fbx::Manager::create();
    manager->setIOSettings(fbx::IOSettings::create(manager, "IOSRoot"));
    fbx::Scene* scene = fbx::Scene::create(manager, "");
    fbx::Importer* importer = fbx::Importer::create(manager, "");
    int format = -1;
    manager->readerRegistry().detectReaderFileFormat(path, format);
    const bool ok = importer->initialize(path, format, manager->ioSettings()) && importer->import(scene);
    status = importer->statusText();
    manager->destroy();
    return ok;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: fbx_import_cost <model name under %s>\n", MESHES_PATH.c_str());
        return 2;
    }
    const std::string name = argv[1];
    if (!glfwInit()) {
        return 1;
    }
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 4);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 3);
    glfwWindowHint(GLFW_OPENGL_PROFILE, GLFW_OPENGL_CORE_PROFILE);
    glfwWindowHint(GLFW_VISIBLE, GLFW_FALSE);
    GLFWwindow* window = glfwCreateWindow(64, 64, "fbx-import-cost", nullptr, nullptr);
    if (window == nullptr) {
        return 1;
    }
    glfwMakeContextCurrent(window);

    std::string status;
    auto start = std::chrono::steady_clock::now();
    const bool imported = importOnly(MESHES_PATH + name, status);
    const double reader = secondsSince(start);
    ViewBroadcaster broadcaster;
    start = std::chrono::steady_clock::now();
    const Model* model = new Model(name, &broadcaster, MODEL_KIND_STATIC);
    const double whole = secondsSince(start);
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("cost %s reader %.3f s (%s) model %.3f s corners %zu entries %zu peak %ld MB\n", name.c_str(), reader,
                imported ? "ok" : status.c_str(), whole, model->meshData().positions().size(),
                model->textures().size(), usage.ru_maxrss / 1024);
    return 0;
}
