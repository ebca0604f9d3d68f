// File reading, format dispatch and scene building for one import.
#include "platform/fbx/Importer.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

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
    // C streams: reading a directory fails with an error here instead of throwing.
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        return fail(std::string("Cannot open the file: ") + std::strerror(errno));
    }
    char chunk[65536];
    size_t got = 0;
    while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) {
        bytes_.append(chunk, got);
    }
    const bool readFailed = std::ferror(file) != 0;
    const int readError = errno;
    std::fclose(file);
    if (readFailed) {
        bytes_.clear();
        return fail(readError != 0 ? std::string("Cannot read the file: ") + std::strerror(readError)
                                   : std::string("Cannot read the file"));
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
