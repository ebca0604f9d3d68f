// File reading, format dispatch and scene building for one import.
#include "platform/fbx/Importer.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>

#include "platform/fbx/AsciiParser.h"
#include "platform/fbx/BinaryParser.h"
#include "platform/fbx/Manager.h"
#include "platform/fbx/Scene.h"
#include "platform/fbx/SceneBuilder.h"

namespace fbx {

Importer* Importer::create(Manager* manager, const std::string& name)
{
    return manager ? manager->make<Importer>(name) : nullptr;
}

bool Importer::fail(std::string status)
{
    status_ = std::move(status);
    return false;
}

bool Importer::initialize(const std::string& path, int format, IOSettings*)
{
    initialized_ = false;
    initializeFailed_ = true;
    bytes_.clear();
    if (!ReaderRegistry::isReader(format)) {
        return fail("Unknown reader format " + std::to_string(format));
    }
    errno = 0;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return fail(std::string("Cannot open the file: ") + std::strerror(errno));
    }
    bytes_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (in.bad()) {
        bytes_.clear();
        return fail("Cannot read the file");
    }
    initialized_ = true;
    initializeFailed_ = false;
    return true;
}

bool Importer::import(Scene* scene)
{
    if (scene == nullptr) {
        return fail("No scene to import into");
    }
    scene->clear();
    if (!initialized_) {
        // The failed initialisation's text stays the one that explains this failure.
        return initializeFailed_ ? false : fail("The importer is not initialised");
    }
    initialized_ = false;
    const std::string bytes = std::move(bytes_);
    bytes_.clear();
    Document document;
    std::string error;
    const bool parsed = BinaryParser::isBinary(bytes) ? BinaryParser::parse(bytes, document, error)
                                                      : AsciiParser::parse(bytes, document, error);
    SceneContent content;
    if (!parsed || !SceneBuilder::build(document, content, error)) {
        return fail(error);
    }
    scene->setContent(std::move(content));
    return true;
}

} // namespace fbx
