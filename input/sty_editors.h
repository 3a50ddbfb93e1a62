// Storey and span tables: the fresh storey and span tables, their five modal editors and the
// rebuilds of the hanging-distance, inflection-point and output storey tables.
#pragma once

#include <cstdint>

#include "common/tables/wekst.h"

// Storey-height editor (command 2; also run when a project is created). 0, or -1 when memory
// runs out.
int16_t sty_edit_wkai();
// Span-length editor (command 3; also run when a project is created). 0, or -1 when memory
// runs out.
int16_t sty_edit_spans();
// Hanging-distance editor (command 13). 0, or -1 when memory runs out.
int16_t sty_edit_wkouzsn();
// Inflection-point ratio editor (command 14). 0, or -1 when memory runs out.
int16_t sty_edit_han_i();
// Output storey editor (command 91). 0, or -1 when WEKST has no records or memory runs out.
int16_t sty_edit_wekst();

// Rebuilds WKOUZSN after the storey table changed, each record keeping the distances of the
// row at its position, then HAN_I. 0, or -1 when memory runs out.
int16_t sty_init_wkouzsn();
// Rebuilds HAN_I from WKAI: a row keeps the ratios of the first old record of the same
// storey name, a new storey gets 0.5. 0, or -1 when memory runs out.
int16_t sty_init_han_i();
// Rebuilds WEKST from WKAI with every group 0 and recomputes the output storeys. 0, or -1
// when WKAI is empty or memory runs out.
int16_t sty_init_wekst();
// Computes the level position and output storey of each of the count rows (iimalloc'd, top
// row first), writes the three counts into WEBASE and the rows into WEKST, and frees the
// rows. Returns 0.
int16_t sty_store_wekst(Wekst* rows, int32_t count);
