// Finds surfaces modelled two-sided: every triangle paired with a twin that has the same corners
// in the opposite order and the opposite normals. Of such a pair the view sees one front face,
// which lights exactly as its back-facing twin would, so back-face culling draws the same picture.
// Finds closed surfaces too: every edge run once in each direction, as the triangles of a surface
// that encloses a volume and faces one way meet.
#pragma once

#include <vector>

#include "model/src/MeshData.h"

// Whether the triangles of entries [first, first + count) of the mesh's index list pair up so,
// one to one. False for a range the index list does not hold, that is not whole triangles, or
// that names a vertex the vertex lists do not hold.
bool everyTriangleHasReversedTwin(const MeshData& mesh, int first, int count);

// Whether every edge of the triangles of [first, first + count), its corners compared by position
// alone, is matched one to one by an edge of the range that runs the other way. The same ranges as
// above are refused.
bool everyEdgeHasReversedTwin(const MeshData& mesh, int first, int count);

// The pieces that the triangles of [first, first + count) form by meeting along edges, corners
// compared by position alone: for each triangle, in order, the number of its piece, counted from 0
// in the order of the pieces' first triangles. Empty where more than two triangles meet along an
// edge, which leaves their pieces untold, and for the ranges refused above. In a range that
// everyEdgeHasReversedTwin accepts, each piece is closed on its own.
std::vector<int> edgeConnectedPieces(const MeshData& mesh, int first, int count);
