// Fixed-size double vectors handed out by the reader.
#pragma once

#include <array>

namespace fbx {

using Double2 = std::array<double, 2>;
using Double3 = std::array<double, 3>;
using Double4 = std::array<double, 4>;

} // namespace fbx
