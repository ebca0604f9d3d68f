// Reads one FBX file (binary or ASCII 7.x) into a scene.
#pragma once

#include <cstdint>
#include <string>

#include "platform/fbx/ManagedObject.h"

namespace fbx {

class IOSettings;
class Scene;

class Importer : public ManagedObject {
public:
    // The largest file an import reads: 256 MiB, several times the largest real models, while
    // a file's records, objects and arrays may take a few tens of times its size in memory.
    static constexpr uint64_t MAX_FILE_BYTES = uint64_t{256} << 20;

    // Null when `manager` is null.
    static Importer* create(Manager* manager, const std::string& name);

    Importer(Manager& manager, std::string name) : ManagedObject(manager, std::move(name)) {}

    // Opens and reads the file for one import with a format of the manager's registry; false
    // when the format is unknown, the file cannot be read or it is larger than MAX_FILE_BYTES.
    bool initialize(const std::string& path, int format, IOSettings* settings);
    // Parses the file read by the last successful initialisation into `scene`, replacing what
    // it held; blocks until done. On failure the scene is left empty.
    bool import(Scene* scene);
    // Describes the most recent failure; empty while nothing has failed.
    const std::string& statusText() const { return status_; }

private:
    bool fail(std::string status);
    bool readFile(const std::string& path);
    bool parse(Scene& scene);

    std::string bytes_;
    bool initialized_ = false;
    bool initializeFailed_ = false;
    std::string status_;
};

} // namespace fbx
