// Per-mesh attribute data (normals, UVs, material indices) with its mapping and reference modes.
#pragma once

#include <string>
#include <vector>

#include "platform/fbx/Types.h"

namespace fbx {

// Element types of an array, numbered as the data-type codes callers know them by.
enum class DataType : int { Int = 10, TwoDoubles = 13, FourDoubles = 15 };

enum class MappingMode : int { None = 0, ByControlPoint = 1, ByPolygonVertex = 2, ByPolygon = 3, ByEdge = 4, AllSame = 5 };

enum class ReferenceMode : int { Direct = 0, Index = 1, IndexToDirect = 2 };

// A direct array (FourDoubles normals, TwoDoubles UVs) or an index array (Int).
class LayerArray {
public:
    LayerArray() = default;
    static LayerArray ints(std::vector<int> values);
    static LayerArray doubles2(std::vector<Double2> values);
    static LayerArray doubles4(std::vector<Double4> values);

    DataType type() const { return type_; }
    int count() const;

    // Element i into `out`. When i is out of range or the array holds another type, `out` is
    // set to zero and the result is false.
    bool getAt(int i, int& out) const;
    bool getAt(int i, Double2& out) const;
    bool getAt(int i, Double4& out) const;

private:
    DataType type_ = DataType::Int;
    std::vector<int> ints_;
    std::vector<Double2> doubles2_;
    std::vector<Double4> doubles4_;
};

class LayerElement {
public:
    LayerElement(std::string name, MappingMode mapping, ReferenceMode reference, LayerArray direct, LayerArray index)
        : name_(std::move(name)), mapping_(mapping), reference_(reference), direct_(std::move(direct)),
          index_(std::move(index))
    {
    }

    const std::string& name() const { return name_; }
    MappingMode mappingMode() const { return mapping_; }
    ReferenceMode referenceMode() const { return reference_; }
    const LayerArray& directArray() const { return direct_; }
    const LayerArray& indexArray() const { return index_; }

private:
    std::string name_;
    MappingMode mapping_;
    ReferenceMode reference_;
    LayerArray direct_;
    LayerArray index_;
};

// One layer of a mesh: the elements it uses, each null when the layer has none of that kind.
struct Layer {
    const LayerElement* normals = nullptr;
    // UVs of the diffuse channel, the one channel this reader knows.
    const LayerElement* uvs = nullptr;
    const LayerElement* materials = nullptr;
};

} // namespace fbx
