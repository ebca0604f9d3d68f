// Inflates the compressed arrays of a binary file: small ones where they are read, large ones
// side by side on several threads once all records are read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "platform/fbx/ArrayData.h"

namespace fbx {

class ArrayInflater {
public:
    // Arrays that inflate to this many bytes or more are deferred: a dense mesh's normals alone
    // take about as long to inflate as all its other arrays together.
    static constexpr uint64_t DEFERRED_BYTES = uint64_t{1} << 20;
    static constexpr unsigned MAX_THREADS = 8;

    // Inflates a whole zlib stream that must give exactly `size` bytes. The output is filled
    // only as the stream yields data, so a damaged length costs no more memory than the data
    // really holds.
    static bool inflateExactly(const char* stored, uint32_t storedBytes, uint64_t size, std::string& plain);

    // The compressed bytes, which must outlive inflateDeferred, become `target`'s elements (of
    // `size` bytes, its code's) when inflateDeferred runs; `at` is where the array stands.
    void defer(std::size_t at, const char* stored, uint32_t storedBytes, uint64_t size,
               std::shared_ptr<ArrayData> target);
    // Inflates every deferred array. Returns the position of the first one in the file that
    // does not inflate to its size, or npos when all did; running out of memory in any of them
    // throws std::bad_alloc here.
    std::size_t inflateDeferred();

private:
    struct Deferred {
        std::size_t at;
        const char* stored;
        uint32_t storedBytes;
        uint64_t size;
        std::shared_ptr<ArrayData> target;
        bool inflated = false;
        std::exception_ptr failure;
    };

    static void inflateOne(Deferred& array);

    std::vector<Deferred> deferred_;
};

} // namespace fbx
