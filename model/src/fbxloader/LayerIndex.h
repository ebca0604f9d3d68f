// Index-array and direct-array look-ups that the loader and the material grouping share.
#pragma once

#include "platform/fbx/LayerElement.h"

// Element i of an index array; zero when i is out of range.
inline int indexAt(const fbx::LayerArray& array, int i)
{
    int value = 0;
    array.getAt(i, value);
    return value;
}

// The position in the element's direct array of the value for one polygon corner: corner k of
// the polygon-vertex array, on control point i, in polygon p. -1 where the element gives no value
// there: no element, a mapping it does not tell apart (by edge, none), or a list that ends before
// the mesh does.
inline int valueIndex(const fbx::LayerElement* element, int k, int i, int p)
{
    if (element == nullptr) {
        return -1;
    }
    int at = -1;
    switch (element->mappingMode()) {
    case fbx::MappingMode::ByControlPoint: at = i; break;
    case fbx::MappingMode::ByPolygonVertex: at = k; break;
    case fbx::MappingMode::ByPolygon: at = p; break;
    case fbx::MappingMode::AllSame: at = 0; break;
    default: return -1;
    }
    if (at < 0) {
        return -1;
    }
    if (element->referenceMode() != fbx::ReferenceMode::Direct) {
        if (at >= element->indexArray().count()) {
            return -1;
        }
        at = indexAt(element->indexArray(), at);
    }
    return at >= 0 && at < element->directArray().count() ? at : -1;
}
