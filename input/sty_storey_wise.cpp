// Storey-wise table input: not there yet.
#include "input/sty_storey_wise.h"

int16_t sty_default_records() { return 0; }
int16_t sty_story_select(int16_t, int16_t, const char*) { return 0; }
int16_t sty_close_story_select() { return 0; }
