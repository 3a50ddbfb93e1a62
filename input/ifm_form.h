// Form engine: the input forms of the input program, read from screen definitions (.ws) of
// the installation and edited in window slot 5 over one record of a table.
#pragma once

#include <cstdint>

// Opens the form name (the definition's file name without ".ws") on the caller's record of
// record_size bytes and returns once the user ended it, the accepted values in the record.
// mode 0 first writes every item's default into the record, mode 1 edits it as it is.
// 0, or -1 when the definition cannot be read (the record is then unchanged).
int16_t ifm_open_form(int16_t mode, const char* name, void* record, int32_t record_size);
