// Section properties. Not computed yet: every call answers that they cannot be had.
#include "calculation/seismic/sec_props.h"

int sec_girder(int16_t, int16_t, int16_t, int, KwGost&) { return -1; }

int sec_column(const char*, int32_t, int16_t, KwGost&) { return -1; }
