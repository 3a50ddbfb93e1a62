// Framework memory: global and local blocks over the platform's zero-filled blocks (one
// heap serves both; a freed block goes back to it at once).
#include "common/framework/fw_memory.h"

#include "common/platform/memory.h"

void* iimalloc(size_t bytes) { return plat::mem_alloc(bytes); }

void iifree(void* block) { plat::mem_free(block); }

void* iirealloc(void* block, size_t bytes) { return plat::mem_realloc(block, bytes); }

void* ismalloc(size_t bytes) { return plat::mem_alloc(bytes); }

void isfree(void* block) { plat::mem_free(block); }
