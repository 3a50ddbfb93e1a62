// Storey and span tables: the editors are not there yet.
#include "input/sty_editors.h"

int16_t sty_edit_wkai() { return 0; }
int16_t sty_edit_spans() { return 0; }
int16_t sty_edit_wkouzsn() { return 0; }
int16_t sty_edit_han_i() { return 0; }
int16_t sty_edit_wekst() { return 0; }
