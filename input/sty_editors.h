// Storey and span tables: the storey-height and span-length editors.
#pragma once

#include <cstdint>

// Storey-height editor (also run when a project is created). 0, or -1 when memory runs out.
int16_t sty_edit_wkai();
// Span-length editor (also run when a project is created). 0 or -1.
int16_t sty_edit_spans();
