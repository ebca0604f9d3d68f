// Index-array and direct-array look-ups that the loader and the material grouping share.
#pragma once

#include <vector>

#include "platform/fbx/LayerElement.h"

// Element i of an index array; zero when i is out of range.
inline int indexAt(const fbx::LayerArray& array, int i)
{
    int value = 0;
    array.getAt(i, value);
    return value;
}

// Where a layer element keeps the value of each polygon corner, read from the element once, so
// that finding a corner's value takes a few loads.
class ElementLookup {
public:
    explicit ElementLookup(const fbx::LayerElement* element)
    {
        if (element == nullptr) {
            return;
        }
        mapping_ = element->mappingMode();
        indexed_ = element->referenceMode() != fbx::ReferenceMode::Direct;
        const std::vector<int>& index = element->indexArray().intValues();
        index_ = index.data();
        indexCount_ = static_cast<int>(index.size());
        valueCount_ = element->directArray().count();
    }

    // The position in the element's direct array of the value for one polygon corner: corner k of
    // the polygon-vertex array, on control point i, in polygon p. -1 where the element gives no
    // value there: no element, a mapping it does not tell apart (by edge, none), or a list that
    // ends before the mesh does.
    int valueIndex(int k, int i, int p) const
    {
        int at = -1;
        switch (mapping_) {
        case fbx::MappingMode::ByControlPoint: at = i; break;
        case fbx::MappingMode::ByPolygonVertex: at = k; break;
        case fbx::MappingMode::ByPolygon: at = p; break;
        case fbx::MappingMode::AllSame: at = 0; break;
        default: return -1;
        }
        if (at < 0) {
            return -1;
        }
        if (indexed_) {
            if (at >= indexCount_) {
                return -1;
            }
            at = index_[at];
        }
        return at >= 0 && at < valueCount_ ? at : -1;
    }

private:
    fbx::MappingMode mapping_ = fbx::MappingMode::None;
    bool indexed_ = false;
    const int* index_ = nullptr;
    int indexCount_ = 0;
    int valueCount_ = 0;
};
