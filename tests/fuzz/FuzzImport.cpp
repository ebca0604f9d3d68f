/*
 * Writes each fuzz input to a per-process scratch file, imports it through the fbx manager and
 * importer, then walks the scene the way the loader does, reading node meshes, layer elements,
 * material diffuse properties with their file and layered textures, and global transforms. Every
 * read value is added into a volatile sink so that the reads happen. The file must be written
 * before the importer is initialized, the importer is destroyed before the walk, and the scene
 * goes before its settings and manager.
 */
#include "tests/fuzz/FuzzImport.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "platform/fbx/FileTexture.h"
#include "platform/fbx/IOSettings.h"
#include "platform/fbx/Importer.h"
#include "platform/fbx/LayeredTexture.h"
#include "platform/fbx/Manager.h"
#include "platform/fbx/Mesh.h"
#include "platform/fbx/Node.h"
#include "platform/fbx/Scene.h"
#include "platform/fbx/SurfaceMaterial.h"

namespace {

// One scratch file per process, which every input rewrites.
const std::string& scratchPath()
{
    // Built once per process on first call; mkstemps creates a unique file, keeping the
    // 4-character ".fbx" suffix after the replaced XXXXXX.
    static const std::string path = [] {
        const char* folder = std::getenv("TMPDIR") != nullptr ? std::getenv("TMPDIR") : "/tmp";
        std::string name = std::string(folder) + "/sablewick-fuzz-XXXXXX.fbx";
        const int fd = mkstemps(name.data(), 4);
        if (fd < 0) {
            std::abort();
        }
        // Only the name is kept; each input reopens the file by path.
        close(fd);
        return name;
    }();
    return path;
}


// Keeps reads from being optimised away.
volatile double sink = 0;

void readArray(const fbx::LayerArray& array)
{
    // Index -1 and index count lie outside the array, so getAt is also driven with out-of-range
    // indices.
    for (int i = -1; i <= array.count(); ++i) {
        int index = 0;
        fbx::Double2 uv{};
        fbx::Double4 normal{};
        array.getAt(i, index);
        array.getAt(i, uv);
        array.getAt(i, normal);
        sink = sink + index + uv[0] + normal[3];
    }
}

void readElement(const fbx::LayerElement* element)
{
    if (element != nullptr) {
        sink = sink + static_cast<int>(element->mappingMode()) + static_cast<int>(element->referenceMode());
        readArray(element->directArray());
        readArray(element->indexArray());
    }
}

void readMesh(const fbx::Mesh& mesh)
{
    for (int i : mesh.polygonVertices()) {
        sink = sink + mesh.controlPointAt(i)[0];
    }
    sink = sink + mesh.polygonCount() + mesh.controlPointsCount() + mesh.diffuseUVCount();
    // Element indices 0 and 1 are both queried, whether or not the mesh has a second element.
    for (int i = 0; i <= 1; ++i) {
        readElement(mesh.normalElement(i));
        readElement(mesh.uvElement(i));
    }
    // Runs to layerCount inclusive, so one index past the last layer is asked for as well; null
    // layers are skipped.
    for (int i = 0; i <= mesh.layerCount(); ++i) {
        if (const fbx::Layer* layer = mesh.layer(i)) {
            readElement(layer->uvs);
            readElement(layer->materials);
        }
    }
}

void readFileTextures(const fbx::Connectable& owner)
{
    // The count covers all textures while the lookup asks for file textures only, so a null result
    // is skipped.
    for (int j = 0; j < owner.sourceCount<fbx::Texture>(); ++j) {
        if (fbx::Object* source = owner.source(fbx::Class::FileTexture, j)) {
            sink = sink + static_cast<fbx::FileTexture*>(source)->fileName().size();
        }
    }
}

void readMaterials(const fbx::Node& node)
{
    for (int m = 0; m < node.sourceCount<fbx::SurfaceMaterial>(); ++m) {
        fbx::SurfaceMaterial* material = node.source<fbx::SurfaceMaterial>(m);
        const fbx::Property* diffuse = material != nullptr ? material->findProperty("DiffuseColor") : nullptr;
        if (diffuse != nullptr) {
            sink = sink + diffuse->number(0) + diffuse->sourceCount<fbx::LayeredTexture>();
            readFileTextures(*diffuse);
            // Textures nested under a layered texture are reached one level deeper, through each
            // layered source.
            for (int j = 0; j < diffuse->sourceCount<fbx::LayeredTexture>(); ++j) {
                if (fbx::Object* layered = diffuse->source(fbx::Class::LayeredTexture, j)) {
                    readFileTextures(*layered);
                }
            }
        }
    }
}

// Depth first, each node before its children, as the loader's walks go.
void walk(const fbx::Node& node)
{
    for (int i = 0; i < node.childCount(); ++i) {
        const fbx::Node* child = node.child(i);
        if (const fbx::Mesh* mesh = child->mesh()) {
            readMesh(*mesh);
            readMaterials(*child);
            const fbx::AffineMatrix global = child->evaluateGlobalTransform();
            sink = sink + global.translation()[0] + global.rotation()[1] + global.scaling()[2];
        }
        // Recursion goes into every child, mesh or not, so the depth of the walk follows the depth
        // of the node graph.
        walk(*child);
    }
}

} // namespace

const std::string& writeScratch(const uint8_t* data, size_t size)
{
    std::FILE* file = std::fopen(scratchPath().c_str(), "wb");
    // Any open, short write or close failure aborts, since the importer would otherwise read a
    // stale or partial input.
    if (file == nullptr || std::fwrite(data, 1, size, file) != size || std::fclose(file) != 0) {
        std::abort();
    }
    return scratchPath();
}

void importAndWalk(const uint8_t* data, size_t size)
{
    writeScratch(data, size);
    fbx::Manager* manager = fbx::Manager::create();
    fbx::IOSettings* settings = fbx::IOSettings::create(manager, "IOSRoot");
    manager->setIOSettings(settings);
    fbx::Scene* scene = fbx::Scene::create(manager, "");
    fbx::Importer* importer = fbx::Importer::create(manager, "");
    int format = -1;
    // The format is detected from the file; when detection fails, the binary reader's id is used
    // instead.
    if (!manager->readerRegistry().detectReaderFileFormat(scratchPath(), format)) {
        format = manager->readerRegistry().findReaderIdByDescription("FBX binary (*.fbx)");
    }
    importer->initialize(scratchPath(), format, manager->ioSettings());
    // A failed import is accepted only with a status message; a silent failure aborts.
    if (!importer->import(scene) && importer->statusText().empty()) {
        // A failure must say why.
        std::abort();
    }
    importer->destroy();
    walk(*scene->rootNode());
    scene->destroy();
    settings->destroy();
    manager->destroy();
}
