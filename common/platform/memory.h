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

// For a program's whole run: memory that freed blocks give back stays with the program for
// the blocks that follow instead of going back to the system, since touching fresh pages
// again costs far more than reusing them.
void mem_keep_freed();

// Test support: the n-th mem_alloc from now (1 the next one) gives nullptr, as when memory
// is short; the later ones succeed again. 0 fails none.
void mem_fail_nth(int n);
// Back to allocations that fail only when memory is really short.
void reset_memory();

}  // namespace plat
