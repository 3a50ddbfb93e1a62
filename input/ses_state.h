// Editing state of the input program: the one record that its screens, tools and loops share
// (open project, view, side-panel scroll, the loop's running flag, window places, the File
// Saver clock, the shared event record), and the clock and random generator they read, which
// tests replace so that timed behaviour is exact.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/framework/fw_events.h"
#include "common/framework/fw_version.h"

// The program's version: shown in the window title and stored as the model's data version.
inline constexpr const char* kSesVersion = kFwVersion;
inline constexpr float kSesDataVersion = 1.60f;

constexpr int32_t kSesFileSaverDefault = 300;  // seconds between automatic saves at start
constexpr int32_t kSesFileSaverFallback = 600;  // seconds when the setting is 0 or no number
constexpr int kSesPromptRows = 2;  // rows of the prompt line, the plan window's two lowest

// Values of view_kind.
namespace ses_view {
constexpr uint8_t plan = 0;
constexpr uint8_t frame_x = 1;  // elevation along an X-direction line (panel lists Y lines)
constexpr uint8_t frame_y = 2;  // elevation along a Y-direction line (panel lists X lines)
constexpr uint8_t none = 255;   // while a child program runs or the project is left
}  // namespace ses_view

// Values of running.
namespace ses_run {
constexpr int16_t end = 0;      // end the program after the project is closed
constexpr int16_t editing = 1;  // the event loop runs
constexpr int16_t select = 2;   // close the project and choose another
}  // namespace ses_run

// Window places of the input screen (section WINDOW of ODRIX4.INI).
struct ScrLayout {
  int zoom_x = 0, zoom_y = 0, zoom_w = 616, zoom_h = 528;
  int left1_x = 616, left1_y = 128;
  int left2_x = 784, left2_y = 0;
  int menu_x = 784, menu_y = 280;
  int list_x = 1, list_y = 553;
};

// Rubber band of the plan window: purely visual; the edit modes take their own points.
namespace ses_band {
constexpr int16_t none = 0;
constexpr int16_t anchored = 1;
constexpr int16_t drawn = 2;
}  // namespace ses_band

struct SesState {
  int16_t current_project = 1;
  // The project selection made the current project's folder for a new project: only such a
  // folder goes again when the new project is not made.
  bool created_project = false;
  // The snapshot (project 999) that this session took whole: the project it holds (0 for
  // none) and the text by which its mark names that take.
  int16_t snapshot_project = 0;
  std::string snapshot_take;
  uint8_t view_kind = ses_view::plan;
  int16_t current_x_line = 1;  // odd grid index of the frame line of view 2
  int16_t current_y_line = 1;  // odd grid index of the frame line of view 1
  int16_t current_level = 0;
  int16_t panel_first_row = 0;
  int16_t panel_rows = 0;
  char* panel_list = nullptr;  // side-panel rows (ismalloc), freed with the model
  int16_t running = ses_run::editing;
  int16_t plan_width = 0;
  int16_t plan_height = 0;
  ScrLayout layout;
  int32_t file_saver_interval = kSesFileSaverDefault;
  int32_t file_saver_last = 0;
  int16_t shift_mode = 0;
  int16_t redispatch = 0;
  FwEvent event;  // the program's one shared event record
  // Rubber band.
  int16_t band = ses_band::none;
  int16_t band_x = 0, band_y = 0;  // anchor
  int16_t band_left = 0, band_bottom = 0, band_w = 0, band_h = 0;  // drawn rectangle
  int32_t last_move_slot = -1;
  // Programs started to read the project without being waited for (the output program): it
  // writes nothing of the project while one of them runs. Their process handles.
  std::vector<int> readers;
  // A reader started whose end the prompt line has not told yet.
  bool reader_untold = false;
  // The pile master program started from the menu, not waited for: its handle while it runs
  // (0 none), so that its end is told on the prompt line.
  int pile_master = 0;
  // The prompt line's two rows (the upper, the lower) as the plan shows them, "" for a row it
  // leaves blank; both "" once the plan is drawn over. A form that covers the prompt line
  // shows these rows itself.
  std::string prompt_rows[kSesPromptRows];
  // How many times the prompt line has been written: a command that leaves it as it was has
  // said nothing of its own.
  uint32_t prompts_shown = 0;
};

SesState& ses_state();
// Back to the start of the program (tests): a fresh record, the real clock and generator.
void ses_reset_state();

// The clock in whole seconds and the random generator; tests install their own.
using SesClock = int32_t (*)();
using SesRandom = uint32_t (*)();
void ses_set_clock(SesClock clock);    // nullptr: the real clock
void ses_set_random(SesRandom random);  // nullptr: the built-in generator
int32_t ses_now();
// Seeds the built-in generator (a test's generator ignores it).
void ses_seed_random(uint32_t seed);
uint32_t ses_random();
