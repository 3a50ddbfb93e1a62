// Formula screens: until each kind's screen is built, opening an entry clears the work area.
#include "pilemaster/masters/mas_menu.h"

int mas01_formula_6(PileMasterEntry*) { return mas_clear(); }
int mas01_formula_7(PileMasterEntry*) { return mas_clear(); }
int mas01_formula_8(PileMasterEntry*) { return mas_clear(); }
