// Memory blocks of the output program: zero-filled blocks for its tables and work areas.
#pragma once

#include <cstddef>

#include "common/framework/fw_memory.h"

// A zero-filled block of bytes; null when it cannot be had (or bytes is 0).
void* outp_galloc(size_t bytes);

// A block of outp_galloc is freed with the framework's iifree (the same platform heap).
