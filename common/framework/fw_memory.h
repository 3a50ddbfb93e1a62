// Framework memory: zero-filled blocks of the global and local heaps for the framework
// programs, the frame engine and the output program. The function that allocates a block
// frees it.
#pragma once

#include <cstddef>

// A zero-filled global block of bytes, or nullptr when it cannot be had or bytes is 0.
void* iimalloc(size_t bytes);
// Frees a block of iimalloc or iirealloc; nullptr is harmless.
void iifree(void* block);
// The block resized to bytes, contents kept up to the smaller size (the added part not
// zeroed); nullptr when it cannot be resized, the old block then staying valid.
void* iirealloc(void* block, size_t bytes);
// A zero-filled local block of bytes, or nullptr when it cannot be had or bytes is 0.
void* ismalloc(size_t bytes);
// Frees a block of ismalloc; nullptr is harmless.
void isfree(void* block);
