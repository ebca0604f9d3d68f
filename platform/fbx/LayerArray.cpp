// Element reads that never leave the array.
#include "platform/fbx/LayerArray.h"

#include <cstddef>

namespace fbx {

namespace {

template <typename T>
bool readElement(const std::vector<T>& values, bool typeMatches, int i, T& out)
{
    if (!typeMatches || i < 0 || static_cast<size_t>(i) >= values.size()) {
        out = T{};
        return false;
    }
    out = values[static_cast<size_t>(i)];
    return true;
}

} // namespace

LayerArray LayerArray::ints(std::vector<int> values)
{
    LayerArray a;
    a.type_ = DataType::Int;
    a.ints_ = std::move(values);
    return a;
}

LayerArray LayerArray::doubles2(std::vector<Double2> values)
{
    LayerArray a;
    a.type_ = DataType::TwoDoubles;
    a.doubles2_ = std::move(values);
    return a;
}

LayerArray LayerArray::doubles4(std::vector<Double4> values)
{
    LayerArray a;
    a.type_ = DataType::FourDoubles;
    a.doubles4_ = std::move(values);
    return a;
}

int LayerArray::count() const
{
    switch (type_) {
    case DataType::TwoDoubles:
        return static_cast<int>(doubles2_.size());
    case DataType::FourDoubles:
        return static_cast<int>(doubles4_.size());
    default:
        return static_cast<int>(ints_.size());
    }
}

bool LayerArray::getAt(int i, int& out) const { return readElement(ints_, type_ == DataType::Int, i, out); }

bool LayerArray::getAt(int i, Double2& out) const
{
    return readElement(doubles2_, type_ == DataType::TwoDoubles, i, out);
}

bool LayerArray::getAt(int i, Double4& out) const
{
    return readElement(doubles4_, type_ == DataType::FourDoubles, i, out);
}

} // namespace fbx
