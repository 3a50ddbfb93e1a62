// Stress step post-processing: the ordinal of every member of a frame line among the walls,
// or among the other members, of its floor, which the section checks and the reports use to
// address the n-th wall or beam of a floor in a line.
#pragma once

// Numbers the WT_ELM records of every line. 0; -1 when the line records cannot be held in
// memory.
int wst_post();
