// Element reads that never leave the array.
#include "platform/fbx/LayerArray.h"

#include <cstddef>
#include <utility>

namespace fbx {

// Unlike reals, no element is dropped here, since every int is one whole element.
LayerArray LayerArray::ints(std::vector<int> values)
{
    LayerArray a;
    a.type_ = DataType::Int;
    a.count_ = static_cast<int>(values.size());
    a.ints_ = std::move(values);
    return a;
}

LayerArray LayerArray::reals(DataType type, std::size_t width, std::vector<float> values)
{
    LayerArray a;
    a.type_ = type;
    // The count covers whole elements only: 7 numbers at width 2 give a count of 3, and the resize
    // then drops the seventh number.
    a.count_ = static_cast<int>(values.size() / width);
    values.resize(static_cast<std::size_t>(a.count_) * width);
    a.reals_ = std::move(values);
    return a;
}

LayerArray LayerArray::doubles2(std::vector<float> pairs)
{
    return reals(DataType::TwoDoubles, 2, std::move(pairs));
}

LayerArray LayerArray::doubles4(std::vector<float> triples)
{
    // Elements are stored at width 3; getAt supplies the fourth component itself.
    return reals(DataType::FourDoubles, 3, std::move(triples));
}

bool LayerArray::getAt(int i, int& out) const
{
    // Both the type and the range are checked, so a read of the wrong kind or past the end yields
    // zero, never a stray element.
    if (type_ != DataType::Int || i < 0 || i >= count_) {
        out = 0;
        return false;
    }
    out = ints_[static_cast<size_t>(i)];
    return true;
}

bool LayerArray::getAt(int i, Double2& out) const
{
    if (type_ != DataType::TwoDoubles || i < 0 || i >= count_) {
        out = {};
        return false;
    }
    // Element i's pair starts at 2*i: i = 2 reads reals_[4] and reals_[5].
    const std::size_t at = 2 * static_cast<std::size_t>(i);
    out = {reals_[at], reals_[at + 1]};
    return true;
}

bool LayerArray::getAt(int i, Double4& out) const
{
    if (type_ != DataType::FourDoubles || i < 0 || i >= count_) {
        out = {};
        return false;
    }
    // Element 2 reads reals_[6] to reals_[8], and w is fixed at 1.
    const std::size_t at = 3 * static_cast<std::size_t>(i);
    out = {reals_[at], reals_[at + 1], reals_[at + 2], 1.0};
    return true;
}

} // namespace fbx
