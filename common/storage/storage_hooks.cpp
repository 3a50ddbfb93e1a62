// Storage hooks: the per-program entry points of the project database and their empty
// defaults.
#include "common/storage/storage_hooks.h"

#include <cstdio>
#include <string>

#include "common/platform/msgbox.h"
#include "common/storage/wfc_tables.h"

namespace {

int empty_message_box(const char*) { return 0; }
int empty_ask(const char*) { return 0; }
int empty_file_dialog(int, const char*, char*, const char*) { return 0; }
void empty_trace(const char*) {}
int empty_copy_file(const char*, const char*) { return 0; }
int empty_copy_folder(int, const TableHeader*, const char*, const char*) { return 0; }
int empty_wait_cursor(int) { return 0; }
int line_and_box(const char* text);

StorageHooks defaults() {
  StorageHooks h;
  h.message_box = empty_message_box;
  h.ask = empty_ask;
  h.file_dialog = empty_file_dialog;
  h.trace = empty_trace;
  h.copy_file = empty_copy_file;
  h.copy_folder = empty_copy_folder;
  h.wait_cursor = empty_wait_cursor;
  h.refusal_box = line_and_box;
  return h;
}

StorageHooks g_hooks = defaults();

// The line as the boxes that stop a program write it, then the program's box.
int line_and_box(const char* text) {
  const std::string line = plat::box_line(text, "！！！") + "\n";
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fflush(stderr);
  return g_hooks.message_box(text);
}

}  // namespace

void storage_set_hooks(const StorageHooks& hooks) {
  StorageHooks d = defaults();
  g_hooks.message_box = hooks.message_box ? hooks.message_box : d.message_box;
  g_hooks.ask = hooks.ask ? hooks.ask : d.ask;
  g_hooks.file_dialog = hooks.file_dialog ? hooks.file_dialog : d.file_dialog;
  g_hooks.trace = hooks.trace ? hooks.trace : d.trace;
  g_hooks.copy_file = hooks.copy_file ? hooks.copy_file : d.copy_file;
  g_hooks.copy_folder = hooks.copy_folder ? hooks.copy_folder : d.copy_folder;
  g_hooks.wait_cursor = hooks.wait_cursor ? hooks.wait_cursor : d.wait_cursor;
  g_hooks.refusal_box = hooks.refusal_box ? hooks.refusal_box : d.refusal_box;
}

const StorageHooks& storage_hooks() { return g_hooks; }

void storage_reset_hooks() { g_hooks = defaults(); }

// A copy writes table files past the journal: what the journal covers is committed first.
int hook_copy_file(const char* source, const char* target) {
  wfc_commit();
  return g_hooks.copy_file(source, target);
}

int hook_copy_folder(int mode, const TableHeader* slots, const char* source, const char* target) {
  wfc_commit();
  return g_hooks.copy_folder(mode, slots, source, target);
}
