// File reading, format dispatch and scene building for one import.
#include "platform/fbx/Importer.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <new>
#include <system_error>
#include <utility>

#include "platform/fbx/AsciiParser.h"
#include "platform/fbx/BinaryParser.h"
#include "platform/fbx/Manager.h"
#include "platform/fbx/Scene.h"
#include "platform/fbx/SceneBuilder.h"

namespace fbx {

namespace {

const char OUT_OF_MEMORY[] = "Out of memory: the file needs more memory than there is";

std::string tooLarge(uint64_t bytes)
{
    return "Too large: the file has " + std::to_string(bytes) + " bytes, more than the " +
           std::to_string(Importer::MAX_FILE_BYTES) + " an import reads";
}

// The bytes are the parameter's own, so they go as soon as the records are parsed, before the
// scene is built from the records, which hold all it needs.
bool parseDocument(const std::string bytes, Document& document, std::string& error)
{
    return BinaryParser::isBinary(bytes) ? BinaryParser::parse(bytes, document, error)
                                         : AsciiParser::parse(bytes, document, error);
}

} // namespace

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
    bool read = false;
    try {
        read = readFile(path);
    } catch (const std::bad_alloc&) {
        read = fail(OUT_OF_MEMORY);
    }
    if (!read) {
        std::string().swap(bytes_);
        return false;
    }
    initialized_ = true;
    initializeFailed_ = false;
    return true;
}

bool Importer::readFile(const std::string& path)
{
    errno = 0;
    // C streams: reading a directory fails with an error here instead of throwing.
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        return fail(std::string("Cannot open the file: ") + std::strerror(errno));
    }
    std::error_code sizeError;
    const uint64_t size = std::filesystem::file_size(path, sizeError);
    if (!sizeError) {
        if (size > MAX_FILE_BYTES) {
            std::fclose(file);
            return fail(tooLarge(size));
        }
        bytes_.reserve(size);
    }
    char chunk[65536];
    size_t got = 0;
    // A file that grows while it is read is still cut off at the limit.
    while (bytes_.size() <= MAX_FILE_BYTES && (got = std::fread(chunk, 1, sizeof chunk, file)) > 0) {
        bytes_.append(chunk, got);
    }
    const bool readFailed = std::ferror(file) != 0;
    const int readError = errno;
    std::fclose(file);
    if (readFailed) {
        return fail(readError != 0 ? std::string("Cannot read the file: ") + std::strerror(readError)
                                   : std::string("Cannot read the file"));
    }
    if (bytes_.size() > MAX_FILE_BYTES) {
        return fail(tooLarge(bytes_.size()));
    }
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
    try {
        return parse(*scene);
    } catch (const std::bad_alloc&) {
        // What was built so far is gone with the stack; the scene stays empty.
        return fail(OUT_OF_MEMORY);
    }
}

bool Importer::parse(Scene& scene)
{
    Document document;
    std::string error;
    const bool parsed = parseDocument(std::exchange(bytes_, std::string()), document, error);
    SceneContent content;
    if (!parsed || !SceneBuilder::build(document, content, error)) {
        return fail(error);
    }
    scene.setContent(std::move(content));
    return true;
}

} // namespace fbx
