// The index-array look-up that the loader and the material grouping share.
#pragma once

#include "platform/fbx/LayerArray.h"

// Element i of an index array; zero when i is out of range.
inline int indexAt(const fbx::LayerArray& array, int i)
{
    int value = 0;
    array.getAt(i, value);
    return value;
}
