// Triangles over one polygon's corners, laid out on the polygon's own plane: a fan for a convex
// polygon, ear clipping for any other simple one, planar or not.
#pragma once

#include <array>
#include <cstddef>
#include <vector>

#include "model/src/fbxloader/BlockingCorners.h"
#include "model/src/fbxloader/CrossingSweep.h"
#include "model/src/fbxloader/PlaneOrientation.h"
#include "platform/fbx/Types.h"

// On the plane every decision (convex, in line, inside an ear, crossing) is the one exact
// orientation test, so no two of them disagree by rounding: the triangles of a simple polygon
// cover it once and never reach past its outline, however many of its corners lie in line,
// and so do those of an outline that touches itself without crossing (cells meeting at a
// corner, a hole on a bridge, a slit). A convex polygon costs O(n); any other O(n log n) for
// the crossing test, and ear clipping that tests only corners whose neighbours changed or whose
// blocker went, each against the reflex corners near its ear: about n log n for outlines met
// in files, more for a million thin spikes, whose ears cross many cells (about n^1.5). Past a
// work limit, clipping stops and the polygon is refused. An outline that passes through itself
// only at a corner it visits twice, no two edges crossing, is refused where no ear is left, and
// may otherwise be covered as its winding goes (a place it goes round twice, twice).
class PolygonTriangulator {
public:
    // The steps (see work()) a polygon may take by default: for any polygon, and per corner. A
    // million random spikes take about 500 a corner, outlines met in files under 150; a polygon
    // that takes more is refused rather than left to cost minutes.
    static constexpr std::size_t WORK_LIMIT_BASE = std::size_t{1} << 20;
    static constexpr std::size_t WORK_LIMIT_PER_CORNER = 1024;

    enum class Result {
        Triangulated,
        // Fewer than three distinct corners, or all of them on one line: nothing to cover.
        NoArea,
        // Two edges cross (a bow tie, a star) or run along each other the same way, or the
        // outline runs through one of its own corners so that no ear is left: no set of
        // triangles covers it once.
        CrossesItself,
        // Triangulating it would take more steps than the work limit.
        TooIntricate,
    };

    // Why a polygon with this result is left out of a mesh, or null for none.
    static const char* refusal(Result result);

    // Triangulating a polygon of n corners may take workLimitBase + workLimitPerCorner n steps.
    explicit PolygonTriangulator(std::size_t workLimitBase = WORK_LIMIT_BASE,
                                 std::size_t workLimitPerCorner = WORK_LIMIT_PER_CORNER)
        : workLimitBase_(workLimitBase), workLimitPerCorner_(workLimitPerCorner)
    {
    }

    // Appends three corner numbers (positions in `corners`) per triangle, each triangle in the
    // polygon's winding; appends nothing unless the result is Triangulated. A corner equal to
    // the one before it is skipped, and a corner in line with its neighbours may go without a
    // triangle; a convex polygon gives the fan from its first corner.
    Result triangulate(const std::vector<fbx::Double3>& corners, std::vector<int>& triangles);

    // The steps (corner visits, comparisons, search nodes) the last polygon took: its cost,
    // whatever the machine.
    std::size_t work() const { return work_; }

private:
    static constexpr std::size_t NONE = BlockingCorners::NONE;

    // Corners that keep a corner from being an ear (a second one, or NONE).
    using Blockers = std::array<std::size_t, 2>;

    // A corner waits on up to two blockers, through two slots of its own, each linked into the
    // list of the corners that wait on its blocker.
    struct Wait {
        std::size_t blocker;
        std::size_t previous;
        std::size_t next;
    };

    Result project(const std::vector<fbx::Double3>& corners);
    bool convex();
    Result clipEars(std::vector<int>& triangles);
    void startClipping();
    Blockers blockers(std::size_t v);
    void waitFor(std::size_t v, const Blockers& blockers);
    void unwait(std::size_t slot);
    void turnAt(std::size_t v);
    void setBlocking(std::size_t v, bool blocking);
    void release(std::size_t v);
    void unlink(std::size_t v);
    void queue(std::size_t v);

    // Scratch lists kept between polygons so that a mesh of small polygons allocates once.
    // The distinct corners in order (positions in the caller's list) and their projections.
    std::vector<int> ring_;
    std::vector<PlanePoint> points_;
    // The ring still to be clipped, as links between positions in ring_; the way it turns at
    // each corner (1 left, 0 in line, -1 right) and whether the corner is clipped.
    std::vector<std::size_t> previous_;
    std::vector<std::size_t> next_;
    // The corners at one point, each linked to the next of them in a circle (most to itself).
    std::vector<std::size_t> nextCopy_;
    std::vector<signed char> turn_;
    std::vector<char> clipped_;
    // The corners to test in this round and the next, the round each is queued for, and the
    // round being tested.
    std::vector<std::size_t> queue_;
    std::vector<std::size_t> nextQueue_;
    std::vector<std::size_t> round_;
    std::size_t currentRound_ = 0;
    // A corner that is not an ear waits for a corner that blocked it to stop blocking or to get
    // new neighbours: the slots 2 v and 2 v + 1 of corner v, and for each blocker the first slot
    // that waits on it.
    std::vector<Wait> waits_;
    std::vector<std::size_t> firstWait_;
    CrossingSweep crossings_;
    BlockingCorners blocking_;
    std::size_t workLimitBase_;
    std::size_t workLimitPerCorner_;
    std::size_t work_ = 0;
};
