// Finds surfaces modelled two-sided: every triangle paired with a twin that has the same corners
// in the opposite order and the opposite normals. Of such a pair the view sees one front face,
// which lights exactly as its back-facing twin would, so back-face culling draws the same picture.
#pragma once

#include "model/src/MeshData.h"

// Whether vertices [first, first + count) of the mesh's triangle list pair up so, one to one.
// False for a range the lists do not hold or that is not whole triangles.
bool everyTriangleHasReversedTwin(const MeshData& mesh, int first, int count);
