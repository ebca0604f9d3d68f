/*
 * Replaces every global form of operator new and delete. The throwing forms turn a null from
 * allocateBlock or allocateAlignedBlock into std::bad_alloc, and the nothrow forms pass that null
 * on. Every delete form goes to freeBlock, so the size and alignment that sized and aligned
 * deletes receive are never used.
 */
#include "tests/support/NewDeleteForms.h"

namespace {

// Turns the null that a failed or refused allocation returns into the exception that a plain new
// expression must throw.
void* orThrow(void* block)
{
    if (block == nullptr) {
        throw std::bad_alloc();
    }
    return block;
}

} // namespace

// Plain and array forms share one path, so new[] and delete[] are counted and refused exactly as
// single objects are.
void* operator new(std::size_t bytes) { return orThrow(allocateBlock(bytes)); }
void* operator new[](std::size_t bytes) { return orThrow(allocateBlock(bytes)); }
void* operator new(std::size_t bytes, const std::nothrow_t&) noexcept { return allocateBlock(bytes); }
void* operator new[](std::size_t bytes, const std::nothrow_t&) noexcept { return allocateBlock(bytes); }
void* operator new(std::size_t bytes, std::align_val_t alignment) { return orThrow(allocateAlignedBlock(bytes, alignment)); }
void* operator new[](std::size_t bytes, std::align_val_t alignment) { return orThrow(allocateAlignedBlock(bytes, alignment)); }
void* operator new(std::size_t bytes, std::align_val_t alignment, const std::nothrow_t&) noexcept
{
    return allocateAlignedBlock(bytes, alignment);
}
void* operator new[](std::size_t bytes, std::align_val_t alignment, const std::nothrow_t&) noexcept
{
    return allocateAlignedBlock(bytes, alignment);
}
void operator delete(void* block) noexcept { freeBlock(block); }
void operator delete[](void* block) noexcept { freeBlock(block); }
// The size is dropped, so freeBlock must find the block's size by itself.
void operator delete(void* block, std::size_t) noexcept { freeBlock(block); }
void operator delete[](void* block, std::size_t) noexcept { freeBlock(block); }
void operator delete(void* block, const std::nothrow_t&) noexcept { freeBlock(block); }
void operator delete[](void* block, const std::nothrow_t&) noexcept { freeBlock(block); }
// Alignment is not passed on; freeBlock must release aligned blocks the same way as plain ones.
void operator delete(void* block, std::align_val_t) noexcept { freeBlock(block); }
void operator delete[](void* block, std::align_val_t) noexcept { freeBlock(block); }
void operator delete(void* block, std::size_t, std::align_val_t) noexcept { freeBlock(block); }
void operator delete[](void* block, std::size_t, std::align_val_t) noexcept { freeBlock(block); }
void operator delete(void* block, std::align_val_t, const std::nothrow_t&) noexcept { freeBlock(block); }
void operator delete[](void* block, std::align_val_t, const std::nothrow_t&) noexcept { freeBlock(block); }
