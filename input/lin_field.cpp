// Text entry field: not there yet; every entry ends as with Esc, the text unchanged.
#include "input/lin_field.h"

int16_t lin_edit_field(int16_t, int16_t, char*, int16_t, int16_t, int16_t, FwEvent*) { return 27; }
