// Progress line and run log of the calculation program: every line that a step wants the
// engineer to see goes through here.
#pragma once

// Appends text to the run log as the storage layer writes it ("(project) text"); returns 0.
// The progress window of the calculation program is not drawn yet.
int calc_progress(const char* text);
