// Project database: a table held in memory for a program that reads it over and over; kept
// apart from the table interface, which every module includes.
#pragma once

#include <cstddef>
#include <cstdint>

// Holds every record of a table in memory for a program that reads the table over and over
// (the output program, a drawing after another, through a print): each record without its
// longest run of zero bytes, which the read puts back, so a table of records mostly unused
// takes a fraction of its file. At most most bytes; a table that would take more, that cannot
// be read whole or whose file holds records of another size is not held (false), and reads
// go to the file as before. Reads of held records are then served from memory with the same
// bytes and result as from the file, until wfc_release, a write to the table, its close or a
// new project. wfc_held_bytes gives the memory a held table takes (0 when not held).
bool wfc_hold(int16_t id, size_t most);
void wfc_release(int16_t id);
size_t wfc_held_bytes(int16_t id);
