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
    // The file's numbers in (u, v) pairs for TwoDoubles and in (x, y, z) triples for FourDoubles,
    // whose fourth component reads as 1; numbers short of a whole element are dropped. They are
    // kept in single precision, the precision everything made from them has, which halves what
    // a mesh's normals take.
    static LayerArray doubles2(std::vector<float> pairs);
    static LayerArray doubles4(std::vector<float> triples);

    DataType type() const { return type_; }
    int count() const { return count_; }

    // Element i into `out`. When i is out of range or the array holds another type, `out` is
    // set to zero and the result is false.
    bool getAt(int i, int& out) const;
    bool getAt(int i, Double2& out) const;
    bool getAt(int i, Double4& out) const;

    // Every element in one list, for reads that check their positions themselves: the indices of
    // an Int array, and the numbers of a real one (two or three an element; none for an Int one).
    const std::vector<int>& intValues() const { return ints_; }
    const std::vector<float>& realValues() const { return reals_; }

private:
    static LayerArray reals(DataType type, std::size_t width, std::vector<float> values);

    DataType type_ = DataType::Int;
    int count_ = 0;
    std::vector<int> ints_;
    std::vector<float> reals_;
};

} // namespace fbx
