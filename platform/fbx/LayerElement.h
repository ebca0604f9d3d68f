// Per-mesh attribute data (normals, UVs, material indices) with its mapping and reference modes.
#pragma once

#include <string>

#include "platform/fbx/LayerArray.h"

namespace fbx {

enum class MappingMode : int { None = 0, ByControlPoint = 1, ByPolygonVertex = 2, ByPolygon = 3, ByEdge = 4, AllSame = 5 };

enum class ReferenceMode : int { Direct = 0, Index = 1, IndexToDirect = 2 };

class LayerElement {
public:
    // Both arrays are kept as passed, whatever the reference mode; nothing here checks them
    // against each other or against the modes.
    LayerElement(std::string name, MappingMode mapping, ReferenceMode reference, LayerArray direct, LayerArray index)
        : name_(std::move(name)), mapping_(mapping), reference_(reference), direct_(std::move(direct)),
          index_(std::move(index))
    {
    }

    const std::string& name() const { return name_; }
    MappingMode mappingMode() const { return mapping_; }
    ReferenceMode referenceMode() const { return reference_; }
    // The arrays are returned by reference and stay valid only while this element lives; a Mesh
    // keeps pointers to its elements.
    const LayerArray& directArray() const { return direct_; }
    const LayerArray& indexArray() const { return index_; }

private:
    std::string name_;
    // The modes are stored but not interpreted by this class; readers of the arrays decide how to
    // apply them.
    MappingMode mapping_;
    ReferenceMode reference_;
    LayerArray direct_;
    LayerArray index_;
};

} // namespace fbx
