// Storage hooks: the message box, question, file dialog, trace sink and copies that the
// project database calls in the program that links it. Each program sets them once at its
// start; until then (and in the output and version-up programs) every hook returns 0 at
// once, which means "nothing shown", "No", "cancelled", "copied" and "cursor unchanged".
#pragma once

struct TableHeader;

constexpr int kStoragePathBuffer = 260;  // bytes of the file dialog's path buffer

struct StorageHooks {
  // Shows text in an OK box.
  int (*message_box)(const char* text) = nullptr;
  // Shows a refusal (something not done, or left as it is, and why) in an OK box whose line also
  // goes to standard error; a run without anyone to answer it does not wait there. The default
  // writes the line and shows message_box's box.
  int (*refusal_box)(const char* text) = nullptr;
  // Asks a Yes/No question: 1 for Yes, 0 for No.
  int (*ask)(const char* text) = nullptr;
  // File-open dialog of window slot slot. filter's last character separates its entries;
  // folder (kStoragePathBuffer bytes) holds the initial folder and receives the chosen
  // file's full path; name is the proposed file name. 1 when a file was chosen, else 0.
  int (*file_dialog)(int slot, const char* filter, char* folder, const char* name) = nullptr;
  // Takes one diagnostic line.
  void (*trace)(const char* text) = nullptr;
  // Copies one file: 0 when done, non-zero when the copy failed.
  int (*copy_file)(const char* source, const char* target) = nullptr;
  // Saves (mode 1) the source folder to the target or restores (mode 0) from the source
  // into the target; slots are the 256 table slots. 0 when done, -1 when it failed.
  int (*copy_folder)(int mode, const TableHeader* slots, const char* source, const char* target) = nullptr;
  // Puts up the hourglass (on non-zero) for a long operation, or puts the cursor back.
  int (*wait_cursor)(int on) = nullptr;
};

// Installs hooks; members left null get the empty default.
void storage_set_hooks(const StorageHooks& hooks);

// The hooks in force (every member set).
const StorageHooks& storage_hooks();

// Back to the empty defaults.
void storage_reset_hooks();

// The copy hooks by the names the shared code calls them.
int hook_copy_file(const char* source, const char* target);
int hook_copy_folder(int mode, const TableHeader* slots, const char* source, const char* target);
