// List selection window (slot 4): the lists and masters of the project, chosen and edited.
#pragma once

#include <cstdint>

// Opens the list window on table id with the form name of its entries (mode 1: entries are
// chosen through a chooser). 0, or -1 on an allocation failure.
int16_t lst_list_select(int16_t table, const char* name, int16_t mode);
// Closes slot 4 whatever it holds, with its hooks, buffers and panel. Returns 0.
int16_t lst_close();
