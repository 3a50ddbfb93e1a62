// Project database: a table's records read straight into the caller's memory, for a reader that
// fills a large block of fresh memory (the calculation's element table); kept apart from the
// table interface, which every module includes.
#pragma once

#include <cstdint>

// Reads n records from first straight into buffer, with no copy on the way: n, or -1 when the
// file holds its records at another size or a read failed. A failure leaves what it read in the
// buffer and writes no run-log line: the caller clears the part it was to fill and reads it
// again with wfc_read, which tells (and converts records of another size).
int wfc_read_into(int16_t id, int32_t first, int32_t n, void* buffer);
