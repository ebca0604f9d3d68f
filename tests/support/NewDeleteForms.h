// Every form of operator new and delete is replaced in NewDeleteForms.cpp; each goes through these
// three, which the program that links it defines, so that each block is freed by the family that
// allocated it.
#pragma once

#include <cstddef>
#include <new>

// Null when the block cannot be had; the throwing forms then throw std::bad_alloc.
void* allocateBlock(std::size_t bytes) noexcept;
void* allocateAlignedBlock(std::size_t bytes, std::align_val_t alignment) noexcept;
// Takes null too.
void freeBlock(void* block) noexcept;
