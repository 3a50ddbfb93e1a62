// List selection window (slot 4): the lists and masters of the project, chosen and edited.
#pragma once

#include <cstdint>

// Closes slot 4 whatever it holds, with its hooks, buffers and panel. Returns 0.
int16_t lst_close();
