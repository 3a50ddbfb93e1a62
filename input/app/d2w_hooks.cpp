// The input program's bodies of the framework hooks of the timber-model import: the
// mixed-structure dialog reads a timber data file and takes its three figures through them.
// Linked into the program itself (not its library), so that these bodies, not the framework's
// empty ones, are the ones the program carries.
#include "common/framework/fw_hooks.h"
#include "input/timber/d2w_import.h"
#include "input/timber/d2w_model.h"

static_assert(kD2wFigureSize == kFwD2wFigureSize, "the dialog's figure buffers are the model's");

int hook_d2w_open(const char* path) { return d2w_load(path); }

void hook_d2w_value(char* text, int item, int include_floor2) { d2w_timber_weight(text, item, include_floor2); }
