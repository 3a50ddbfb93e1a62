// Master menu of the pile master program: the choice of master (the project's or the general
// master in Zmast), the guideline, pile-type and entry lists, the name screens, the formula
// screens of the entries, and the transfer of the general master over the project's.
#pragma once

#include "common/tables/pile_master.h"
#include "pilemaster/forms/fe_forms.h"

// The master program inside the shell's frame. 0.
int mas_main();
int mas_open_window();
int mas_close_window();
int mas_run();
// Clears the work area (310, 2) 691 x 685 of the master window. 0.
int mas_clear();
// A framed panel whose top edge is at y - 34, with a 48-pixel title band. 0.
int mas_panel(int window, int x, int y, int w, int h);
int mas_menu();
// The guideline list of the project master (which 1) or the general master (0): the general
// master held by this program alone until the list ends (told and not opened when another
// program holds it; on project 0 the master loaded at the start); -1.
int mas_select_guideline(int which);
int mas_select_pile_type(int guideline);
int mas_select_entry(int guideline, int type);
// Reads the six general records into a zero-filled work copy: 0; -1 (after a message box
// when fewer than six records could be read) with no work copy.
int masmas_read();
// Writes the work copy back into the general master when it was changed, frees it and lets go
// of the standard masters' lock taken for it. 0.
int mas_save_general();
int mas_transfer();
// 1 execute, 0 cancel.
int mas_confirm_transfer();

// The six records the screens edit: the project master or the general work copy.
PileMasterRecord* mas_work();
// The window the master program draws in.
int mas_window();

// Name screens.
int mas01_guideline_names();
int mas01_guideline_names_check(int column, int row, ListColumn* col);
int mas01_pile_type_names(int guideline);
int mas01_pile_type_names_check(int column, int row, ListColumn* col);

// Formula screens by formula kind, on one entry of the work records.
int mas01_formula_1(PileMasterEntry* entry);
int mas01_formula_3(PileMasterEntry* entry);
int mas01_formula_4(PileMasterEntry* entry);
int mas01_formula_5(PileMasterEntry* entry);
int mas01_formula_6(PileMasterEntry* entry);
int mas01_formula_7(PileMasterEntry* entry);
int mas01_formula_8(PileMasterEntry* entry);
int mas01_formula_9(PileMasterEntry* entry);
