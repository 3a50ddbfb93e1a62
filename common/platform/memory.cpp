// Memory blocks: zero-filled blocks on the C heap, standing in for the global and local
// heaps (one heap serves both).
#include "common/platform/memory.h"

#include <cstdlib>

namespace plat {

namespace {
int g_fail_countdown = 0;  // allocations until the one that fails; 0 none
}  // namespace

void mem_fail_nth(int n) { g_fail_countdown = n > 0 ? n : 0; }

void reset_memory() { g_fail_countdown = 0; }

void* mem_alloc(size_t bytes) {
  if (g_fail_countdown > 0 && --g_fail_countdown == 0) return nullptr;
  if (bytes == 0) return nullptr;  // callers treat a block of nothing as a failed allocation
  return calloc(1, bytes);
}

void* mem_realloc(void* block, size_t bytes) {
  if (bytes == 0) return nullptr;  // "cannot be resized": the old block stays valid
  if (!block) return mem_alloc(bytes);
  return realloc(block, bytes);  // on failure realloc leaves the old block as it was
}

void mem_free(void* block) { free(block); }

}  // namespace plat
