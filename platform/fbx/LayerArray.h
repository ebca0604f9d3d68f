// A direct array (FourDoubles normals, TwoDoubles UVs) or an index array (Int) of a layer element.
#pragma once

#include <vector>

#include "platform/fbx/Types.h"

namespace fbx {

// Element types of an array, numbered as the data-type codes callers know them by.
enum class DataType : int { Int = 10, TwoDoubles = 13, FourDoubles = 15 };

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

} // namespace fbx
