// Memory blocks: zero-filled blocks of the global and local heaps. The function that
// allocates a block frees it.
#pragma once

#include <cstddef>

namespace plat {

// A zero-filled block of bytes, or nullptr when it cannot be had or bytes is 0.
void* mem_alloc(size_t bytes);
// The block resized, contents kept up to the smaller size (the added part not zeroed);
// nullptr when it cannot be resized or bytes is 0, the old block then staying valid. A null
// block is allocated as by mem_alloc.
void* mem_realloc(void* block, size_t bytes);
// Frees a block of mem_alloc or mem_realloc; nullptr is harmless.
void mem_free(void* block);

}  // namespace plat
