// Turns a "Geometry" record of class "Mesh" into mesh data, checking every index it holds.
#pragma once

#include <string>

#include "platform/fbx/Mesh.h"
#include "platform/fbx/Record.h"

namespace fbx {

class GeometryReader {
public:
    // False with `error` set when the record's arrays do not fit together.
    static bool read(const Record& geometry, const std::string& name, MeshGeometry& out, std::string& error);
};

} // namespace fbx
