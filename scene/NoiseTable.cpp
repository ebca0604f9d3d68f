#include "scene/NoiseTable.h"

#include <algorithm>
#include <iterator>

namespace {

std::array<float, NOISE_TABLE_LENGTH> copyOfStoredTable()
{
    std::array<float, NOISE_TABLE_LENGTH> table{};
    std::copy(std::begin(NOISE_TABLE_DATA), std::end(NOISE_TABLE_DATA), table.begin());
    return table;
}

} // namespace

// NOISE_TABLE_DATA is constant-initialised, so this copy sees it whatever the order of files.
const std::array<float, NOISE_TABLE_LENGTH> NOISE_TABLE = copyOfStoredTable();
