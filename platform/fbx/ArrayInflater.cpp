// zlib streams into array elements, large ones on worker threads that pull the largest left.
#include "platform/fbx/ArrayInflater.h"

#include <algorithm>
#include <atomic>
#include <new>
#include <numeric>
#include <system_error>
#include <thread>

#include <zlib.h>

namespace fbx {

bool ArrayInflater::inflateExactly(const char* stored, uint32_t storedBytes, uint64_t size, std::string& plain)
{
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK) {
        return false;
    }
    // zlib's next_in is not const, but inflate only reads through it.
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(stored));
    stream.avail_in = storedBytes;
    // Only the pages that the stream fills become resident.
    plain.reserve(size);
    Bytef chunk[65536];
    int result = Z_OK;
    // The loop stops at the stream's end, on any zlib error, or when the input runs out before the
    // end.
    while (result == Z_OK) {
        stream.next_out = chunk;
        stream.avail_out = sizeof chunk;
        result = inflate(&stream, Z_NO_FLUSH);
        const size_t produced = sizeof chunk - stream.avail_out;
        // plain never grows past size, so this subtraction cannot wrap; a stream longer than
        // promised fails at its first surplus chunk.
        if (produced > size - plain.size()) {
            result = Z_DATA_ERROR;
            break;
        }
        plain.append(reinterpret_cast<const char*>(chunk), produced);
    }
    inflateEnd(&stream);
    // Success needs both the end marker and the exact size; a stream that ends early leaves plain
    // short and fails.
    return result == Z_STREAM_END && plain.size() == size;
}

void ArrayInflater::defer(std::size_t at, const char* stored, uint32_t storedBytes, uint64_t size,
                          std::shared_ptr<ArrayData> target)
{
    deferred_.push_back({at, stored, storedBytes, size, std::move(target), false, nullptr});
}

void ArrayInflater::inflateOne(Deferred& array)
{
    try {
        std::string plain;
        // target keeps its old contents when the stream does not inflate exactly.
        array.inflated = inflateExactly(array.stored, array.storedBytes, array.size, plain);
        if (array.inflated) {
            *array.target = ArrayData(array.target->code(), std::move(plain));
        }
    } catch (const std::bad_alloc&) {
        // Stored rather than thrown, because an exception cannot leave a worker thread;
        // inflateDeferred rethrows it on the calling thread.
        array.failure = std::current_exception();
    }
}

std::size_t ArrayInflater::inflateDeferred()
{
    // Largest first, so that no thread is left with a long one after the others are done.
    std::vector<std::size_t> order(deferred_.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    // stable_sort keeps arrays of equal size in deferral order.
    std::stable_sort(order.begin(), order.end(),
                     [this](std::size_t a, std::size_t b) { return deferred_[a].size > deferred_[b].size; });
    std::atomic<std::size_t> next{0};
    const auto work = [&] {
        // next++ hands each index to one thread only; a thread stops at the first index past the
        // end.
        for (std::size_t k = next++; k < order.size(); k = next++) {
            inflateOne(deferred_[order[k]]);
        }
    };
    // A reported concurrency of 0 is raised to 1. There are never more threads than arrays, and
    // none when nothing was deferred.
    const std::size_t threads = std::min<std::size_t>(std::clamp(std::thread::hardware_concurrency(), 1u, MAX_THREADS),
                                                      deferred_.size());
    std::vector<std::thread> helpers;
    helpers.reserve(threads > 0 ? threads - 1 : 0);
    for (std::size_t t = 1; t < threads; ++t) {
        try {
            helpers.emplace_back(work);
        } catch (const std::system_error&) {
            // Fewer threads do the same work.
            break;
        }
    }
    // The calling thread is one of the workers, so only threads - 1 helpers start.
    work();
    for (std::thread& helper : helpers) {
        helper.join();
    }
    // Scans in deferral order: the first entry that either ran out of memory or did not inflate
    // decides the result, by rethrowing or by returning its position.
    for (const Deferred& array : deferred_) {
        if (array.failure) {
            std::rethrow_exception(array.failure);
        }
        if (!array.inflated) {
            return array.at;
        }
    }
    return std::string::npos;
}

} // namespace fbx
