// Memory blocks: zero-filled blocks on the C heap, standing in for the global and local
// heaps (one heap serves both).
#include "common/platform/memory.h"

#include <malloc.h>
#include <sys/mman.h>

#include <cstdint>
#include <cstdlib>

namespace plat {

namespace {
int g_fail_countdown = 0;  // allocations until the one that fails; 0 none

// Blocks of this size and more (a project's element table, tens of megabytes) are backed by
// huge pages where the system allows: touching such a block page by page for the first
// time otherwise costs more than the reads and writes that fill it.
constexpr size_t kHugeBlock = size_t{8} << 20;
constexpr uintptr_t kHugePage = uintptr_t{2} << 20;

void prefer_huge_pages(void* block, size_t bytes) {
  const uintptr_t start = (reinterpret_cast<uintptr_t>(block) + kHugePage - 1) & ~(kHugePage - 1);
  const uintptr_t end = (reinterpret_cast<uintptr_t>(block) + bytes) & ~(kHugePage - 1);
  // Only whole huge pages inside the block; a refusal leaves ordinary pages, which is fine.
  if (end > start) madvise(reinterpret_cast<void*>(start), end - start, MADV_HUGEPAGE);
}

}  // namespace

void mem_keep_freed() {
  mallopt(M_MMAP_MAX, 0);                 // large blocks too come from the heap and return to it
  mallopt(M_TRIM_THRESHOLD, INT32_MAX);  // the heap's free top is kept
}

void mem_fail_nth(int n) { g_fail_countdown = n > 0 ? n : 0; }

void reset_memory() { g_fail_countdown = 0; }

void* mem_alloc(size_t bytes) {
  if (g_fail_countdown > 0 && --g_fail_countdown == 0) return nullptr;
  if (bytes == 0) return nullptr;  // callers treat a block of nothing as a failed allocation
  void* block = calloc(1, bytes);
  if (block && bytes >= kHugeBlock) prefer_huge_pages(block, bytes);
  return block;
}

void* mem_realloc(void* block, size_t bytes) {
  if (bytes == 0) return nullptr;  // "cannot be resized": the old block stays valid
  if (!block) return mem_alloc(bytes);
  void* moved = realloc(block, bytes);  // on failure realloc leaves the old block as it was
  if (moved && bytes >= kHugeBlock) prefer_huge_pages(moved, bytes);
  return moved;
}

void mem_free(void* block) { free(block); }

}  // namespace plat
