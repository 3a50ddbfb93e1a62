// Memory blocks of the output program: zero-filled blocks for its tables and work areas.
#pragma once

#include <cstddef>

// A zero-filled block of bytes; null when it cannot be had (or bytes is 0).
void* outp_galloc(size_t bytes);

// Frees a block of outp_galloc; null is harmless.
void iifree(void* block);
