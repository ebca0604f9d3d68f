// A direct array (FourDoubles normals, TwoDoubles UVs) or an index array (Int) of a layer element.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/fbx/Types.h"

namespace fbx {

// Element types of an array, numbered as the data-type codes callers know them by.
enum class DataType : int { Int = 10, TwoDoubles = 13, FourDoubles = 15 };

class LayerArray {
public:
    LayerArray() = default;
    static LayerArray ints(std::vector<int> values);
    // The doubles as the file lists them, (u, v) pairs for TwoDoubles and (x, y, z) triples for
    // FourDoubles, whose fourth component reads as 1; values short of a whole element are dropped.
    // Kept as they are, so that an element costs its file's doubles and no copy.
    static LayerArray doubles2(std::vector<double> pairs);
    static LayerArray doubles4(std::vector<double> triples);

    DataType type() const { return type_; }
    int count() const { return count_; }

    // Element i into `out`. When i is out of range or the array holds another type, `out` is
    // set to zero and the result is false.
    bool getAt(int i, int& out) const;
    bool getAt(int i, Double2& out) const;
    bool getAt(int i, Double4& out) const;

private:
    static LayerArray reals(DataType type, std::size_t width, std::vector<double> values);

    DataType type_ = DataType::Int;
    int count_ = 0;
    std::vector<int> ints_;
    std::vector<double> doubles_;
};

} // namespace fbx
