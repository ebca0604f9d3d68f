// CPU-side geometry of one model: per-vertex lists, a triangle index list and debug line points.
#pragma once

#include <cstddef>
#include <vector>

#include "app/Vector2.h"
#include "app/Vector4.h"

class MeshData {
public:
    void addPosition(const Vector4& position) { positions_.push_back(position); }
    void addNormal(const Vector4& normal) { normals_.push_back(normal); }
    void addDebugLinePoint(const Vector4& point) { debugLines_.push_back(point); }
    void addUV(Vector2 uv) { uvs_.push_back(uv); }
    // Room for `vertices` vertices in all in each per-vertex list and in the debug lines (two points
    // a vertex), so that filling them up to there never moves them. Call it once with the total:
    // reserving a little more before each further mesh would move the lists every time.
    void reserve(std::size_t vertices);
    // Drops every vertex from `vertices` on, with its debug line points.
    void truncate(std::size_t vertices);

    // Appends the indices unchanged: offsetting them into a shared vertex list is the caller's job.
    void appendIndices(std::vector<int> more);
    void setIndices(std::vector<int> replacement);

    std::vector<Vector4>& positions() { return positions_; }
    std::vector<Vector4>& normals() { return normals_; }
    std::vector<Vector2>& uvs() { return uvs_; }
    std::vector<int>& indices() { return indices_; }
    std::vector<Vector4>& debugLines() { return debugLines_; }
    const std::vector<Vector4>& positions() const { return positions_; }
    const std::vector<Vector4>& normals() const { return normals_; }
    const std::vector<Vector2>& uvs() const { return uvs_; }
    const std::vector<int>& indices() const { return indices_; }
    const std::vector<Vector4>& debugLines() const { return debugLines_; }

private:
    std::vector<Vector4> positions_;
    std::vector<Vector4> normals_;
    std::vector<Vector2> uvs_;
    std::vector<int> indices_;
    std::vector<Vector4> debugLines_;
};
