// Project selection screen: the list of the project folders of the data folder, from which
// the user chooses, creates, copies, deletes, backs up or restores a project.
#pragma once

#include <cstdint>

// Runs the screen: 0 when a project was chosen (it is then the current project, it exists
// and it was copied to the snapshot project 999), non-zero to end the program. Sets running
// to 1.
int16_t sel_select_project();
