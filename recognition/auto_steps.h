// The recognition steps that the run calls in order: the opening step, the wall step, the
// arrangement data and the floor step. Each reports bad data to the error list and the run
// log itself; the run goes on with the next step.
#pragma once

// Cuts the openings of the opening lists onto the wall elements (OLST, HFTBL). Returns 0.
int YK_KSET();
// Builds the wall and girder elements, girder lines, transfer records and wall quantities.
// Returns 0.
int wal_main();
// Carries the per-member settings over onto the new pieces (WL_SQAR, KSLIST). Returns 0.
int arr_main();
// Divides the slabs and puts the floor loads onto the members. Returns 0.
int YK_MAIN();
// Points the floor division at this program's tables, elements, load counts and run log.
void yk_floor_host();
