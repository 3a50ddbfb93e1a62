// Storey and span tables: the storey-height and span-length editors.
#pragma once

#include <cstdint>

// Storey-height editor (also run when a project is created). 0, or -1 when memory runs out.
int16_t sty_edit_wkai();
// Span-length editor (also run when a project is created). 0 or -1.
int16_t sty_edit_spans();
// Hanging-distance editor (command 13), inflection-point ratio editor (command 14) and
// output storey editor (command 91). 0, or -1 when memory runs out (or WEKST is empty).
int16_t sty_edit_wkouzsn();
int16_t sty_edit_han_i();
int16_t sty_edit_wekst();
