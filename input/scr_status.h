// Status bits of the project: the completion bits of the recognition and calculation steps in
// the status record, the change marks that edits set per mode code, the bits each mark
// clears, and the runs of the recognition and calculation programs that set them again.
#pragma once

#include <cstdint>

constexpr int16_t kScrModeCodes = 100;  // mode codes 1 to 99 have a change mark
constexpr int16_t kScrFoundationMode = 39;  // the foundations' settings and lists
constexpr int16_t kScrBasementMode = 49;    // the basement lists

// The steps whose results are not those of the present input: the foundations when the
// project has load-concentration lists and their completion mark is clear, the basement boxes
// likewise with basement lists. "" when there are none, else the prompt-line text naming them.
const char* scr_stale_steps_text();

// Sets the change mark of mode code (1 to 99; other codes nothing): an edit in that mode
// changed project data. Returns 0.
int16_t scr_set_change_mark(int16_t code);
// Sets the change mark of the current edit mode's code. Returns 0.
int16_t scr_mark_current_change();
// For every mode code whose mark is set: clears its completion bits and its mark, and sets
// word +4 of the status record to 0. Returns 0.
int16_t scr_apply_change_marks();
// Clears the completion bits that an edit in mode code invalidates, and its mark. Returns 0.
int16_t scr_clear_status_bits(int16_t code);
// The completion bits a mode code clears (0 for codes that clear none).
uint32_t scr_cleared_bits(int16_t code);

// Command 53, the integrated calculation: the recognition program runs only when its two
// bits are not both set. Returns 0.
int16_t scr_run_integrated();
// Command 55, the calculation for submission: both programs always run. Returns 0.
int16_t scr_run_submission();
// Command 51: the recognition program alone. Returns 0.
int16_t scr_run_recognition();
