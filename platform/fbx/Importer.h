// Reads one FBX file (binary or ASCII 7.x) into a scene.
#pragma once

#include <string>

#include "platform/fbx/ManagedObject.h"

namespace fbx {

class IOSettings;
class Scene;

class Importer : public ManagedObject {
public:
    // Null when `manager` is null.
    static Importer* create(Manager* manager, const std::string& name);

    Importer(Manager& manager, std::string name) : ManagedObject(manager, std::move(name)) {}

    // Opens and reads the file for one import with a format of the manager's registry; false
    // when the format is unknown or the file cannot be read.
    bool initialize(const std::string& path, int format, IOSettings* settings);
    // Parses the file read by the last successful initialisation into `scene`, replacing what
    // it held; blocks until done. On failure the scene is left empty.
    bool import(Scene* scene);
    // Describes the most recent failure; empty while nothing has failed.
    const std::string& statusText() const { return status_; }

private:
    bool fail(std::string status);

    std::string bytes_;
    bool initialized_ = false;
    bool initializeFailed_ = false;
    std::string status_;
};

} // namespace fbx
