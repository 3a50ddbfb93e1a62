// Memory blocks of the output program, on the platform's memory helpers.
#include "output/shell/outp_memory.h"

#include "common/platform/memory.h"

void* outp_galloc(size_t bytes) { return plat::mem_alloc(bytes); }

