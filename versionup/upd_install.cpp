// File installation step: the file loop, its find and install steps, the time comparison,
// the version listing and the dialogs of the loop (progress, insert disk, file in use,
// version conflict).
#include "versionup/upd_install.h"

#include <algorithm>
#include <string>
#include <vector>

#include "common/platform/controls.h"
#include "common/platform/display.h"
#include "common/platform/files.h"
#include "common/platform/messages.h"
#include "common/platform/msgbox.h"
#include "common/platform/text.h"
#include "versionup/inf_list.h"
#include "versionup/upd_dialogs.h"
#include "versionup/upd_messages.h"
#include "versionup/upd_paths.h"
#include "versionup/upd_services.h"

namespace {

// Walks the installation list file by file: upd_find_file decides whether and where a file goes,
// then upd_install_file copies it, and both report back with upd_step codes that the loop in
// upd_install_files turns into next file, same file again or end of run. Questions to the user run
// as modal dialogs owned by the progress dialog, whose procedure signals a stop by disabling its
// own Cancel button. The roots in g_state must be filled and the list loaded before
// upd_clear_temporaries and upd_install_files run. The loop may replace the source root on the
// way, when the user names another disk.
UpdState g_state;

constexpr uint32_t kAsk = plat::mb::yes_no | plat::mb::icon_question;
// Abort, Retry and Ignore become stop, another attempt and skip in upd_install_file.
constexpr uint32_t kFault = plat::mb::abort_retry_ignore | plat::mb::icon_question;

// Asks whether to stop the version-up; true unless the answer is No.
bool ask_stop(plat::Hwnd owner) { return upd_message(owner, 1009, kAsk) != plat::id::no; }

// Takes every waiting message, so the progress dialog (its Cancel button) stays responsive.
void pump_messages() {
  plat::display_pump();
  plat::Message m;
  while (plat::peek_message(m, true)) {
    // The quit message has been taken from the queue, so it is posted again for the outer message
    // loop. Returning at once matters: another pass here would fetch the same quit again.
    if (m.kind == plat::msg::quit) {
      plat::post_quit(static_cast<int>(m.wp));  // for the program's own end
      return;
    }
    plat::translate_message(m);
    plat::dispatch_message(m);
  }
}

// The enabled state of the Cancel button is the loop's stop flag: upd_progress_proc disables it
// after a Yes, and upd_install_files reads it here before it handles a file. A dialog without the
// button counts as not cancelled.
bool cancel_enabled(plat::Hwnd progress) {
  plat::Hwnd cancel = plat::dialog_item(progress, 2);
  return !cancel || plat::is_enabled(cancel);
}

// The message for the error bits of an install, the last of the order that is set; 0 for none.
int install_error_message(uint32_t bits) {
  struct Pick {
    uint32_t bit;
    int message;
  };
  static constexpr Pick kOrder[] = {
      {upd_inst::cannot_create, 1015},    {upd_inst::cannot_delete, 1016},    {upd_inst::cannot_rename, 1017},
      {upd_inst::out_of_space, 1012},     {upd_inst::access_violation, 1013}, {upd_inst::sharing_violation, 1014},
      {upd_inst::file_in_use, 1010},      {upd_inst::out_of_memory, 1018},    {upd_inst::cannot_read_dst, 1020},
      {upd_inst::write_protected, 1021},
  };
  int message = 0;
  for (const Pick& p : kOrder)
    if (bits & p.bit) message = p.message;
  return message;
}

// The reason of a version conflict, the last of the order that is set.
int conflict_message(uint32_t bits) {
  struct Pick {
    uint32_t bit;
    int message;
  };
  static constexpr Pick kOrder[] = {{upd_inst::mismatch, 1022},
                                    {upd_inst::src_old, 1023},
                                    {upd_inst::diff_lang, 1024},
                                    {upd_inst::diff_codepage, 1025},
                                    {upd_inst::diff_type, 1026}};
  int message = 0;
  for (const Pick& p : kOrder)
    if (bits & p.bit) message = p.message;
  return message;
}

// ---------------------------------------------------------------- dialog 3: insert disk

struct DiskArgs {
  std::string label;
  std::string root;
};

// Only the init message carries the arguments in lp, so the pointer is kept here for the commands
// that follow. It points to a local of upd_install_files, which outlives the modal dialog.
DiskArgs* g_disk = nullptr;  // the arguments of the open insert-disk dialog (modal: one at a time)

plat::LResult insert_disk_proc(plat::Hwnd dlg, uint32_t kind, plat::WParam wp, plat::LParam lp) {
  DiskArgs* a = g_disk;
  switch (kind) {
    case plat::dm::init:
      a = g_disk = reinterpret_cast<DiskArgs*>(lp);
      upd_place_dialog(dlg, true);
      plat::set_item_text(dlg, upd_ctl::disk_label, a->label);
      plat::send_item_message(dlg, upd_ctl::source_root, plat::em::limit_text, kUpdSourceRootLimit);
      plat::set_item_text(dlg, upd_ctl::source_root, a->root);
      // OK is available only while the edit holds text; the change notification below keeps this
      // true as the user types.
      plat::enable_item(dlg, 1, !a->root.empty());
      return 1;
    case plat::msg::command: {
      int id = static_cast<int>(wp & 0xFFFF);
      int code = static_cast<int>((wp >> 16) & 0xFFFF);
      if (id == upd_ctl::source_root && code == static_cast<int>(plat::en::change)) {
        plat::enable_item(dlg, 1, !plat::item_text(dlg, upd_ctl::source_root).empty());
        return 1;
      }
      if (id == 1) {
        // The typed root goes back through the caller's DiskArgs and must be stored before the
        // dialog ends, as the caller reads it right afterwards.
        a->root = plat::item_text(dlg, upd_ctl::source_root, kUpdSourceRootLimit - 1);
        plat::end_dialog(dlg, plat::id::ok);
        return 1;
      }
      if (id == 2) {
        // A No leaves the dialog open. A Yes ends it with cancel, and upd_install_files stops on
        // any result but ok.
        if (ask_stop(dlg)) plat::end_dialog(dlg, plat::id::cancel);
        return 1;
      }
      return 0;
    }
    default:
      return 0;
  }
}

// ---------------------------------------------------------------- dialog 6: file in use

plat::LResult in_use_proc(plat::Hwnd dlg, uint32_t kind, plat::WParam wp, plat::LParam lp) {
  switch (kind) {
    case plat::dm::init:
      upd_place_dialog(dlg, true);
      plat::set_item_text(dlg, upd_ctl::reason, *reinterpret_cast<const std::string*>(lp));
      // Retry starts out checked, so a plain OK makes upd_find_file look at the file again.
      plat::check_radio(dlg, upd_ctl::retry, upd_ctl::retry, upd_ctl::retry);
      return 1;
    case plat::msg::command:
      if ((wp & 0xFFFF) == 1) {
        // The range 3 to 5 covers abort 3, retry 4 and skip 5, and the checked button's id is
        // itself the dialog's result.
        int id = upd_checked_radio(dlg, upd_ctl::abort, upd_ctl::skip);
        // Stopping needs a second confirmation; after a No the dialog stays open for another
        // choice.
        if (id == upd_ctl::abort && !ask_stop(dlg)) return 1;
        plat::end_dialog(dlg, id);
        return 1;
      }
      return 0;
    default:
      return 0;
  }
}

// ---------------------------------------------------------------- dialog 7: version conflict

struct ConflictArgs {
  uint32_t bits;
  std::string installed;  // the installed copy
  std::string temporary;  // the new file, as the temporary copy
};

// The lists of the conflict dialog move together: whatever scrolls one tells the dialog as a
// selection change, and the dialog gives the other list the same selection and top line.
plat::LResult paired_list_proc(plat::Hwnd list, uint32_t kind, plat::WParam wp, plat::LParam lp) {
  // The list's own procedure has been replaced by this one, so the class procedure is called
  // directly for the normal behaviour.
  plat::WndProc cls = plat::window_class(list)->proc;
  int top = static_cast<int>(cls(list, plat::lb::get_top_index, 0, 0));
  plat::LResult r = cls(list, kind, wp, lp);
  bool scrolls = kind == plat::msg::mouse_wheel || kind == plat::msg::left_down || kind == plat::msg::mouse_move ||
                 kind == plat::msg::left_up || kind == plat::msg::key_down || kind == plat::cm::hscroll ||
                 kind == plat::cm::vscroll;
  // The top line from before the message is compared with the one after it, so only a real scroll
  // is reported. The window check comes first because handling the message may have destroyed the
  // list. The messages follow_list sends are not among the scrolling kinds, so the two lists do
  // not keep triggering each other.
  if (scrolls && plat::is_window(list) && cls(list, plat::lb::get_top_index, 0, 0) != top) {
    // Packed like a genuine list notification, with the code in the high word and the control id
    // (101 or 102) in the low word, so conflict_proc handles both in one branch.
    plat::WParam code = (static_cast<plat::WParam>(plat::lbn::sel_change) << 16) |
                        (static_cast<plat::WParam>(plat::window_id(list)) & 0xFFFF);
    plat::post_message(plat::window_parent(list), plat::msg::command, code, static_cast<plat::LParam>(list));
  }
  return r;
}

// from is the list that moved and the other one is adjusted. The top line is set last, because
// selecting a line can itself scroll a list box.
void follow_list(plat::Hwnd dlg, int from) {
  plat::Hwnd a = plat::dialog_item(dlg, from);
  plat::Hwnd b = plat::dialog_item(dlg, from == upd_ctl::installed_list ? upd_ctl::new_list : upd_ctl::installed_list);
  plat::send_message(b, plat::lb::set_cur_sel, static_cast<plat::WParam>(plat::send_message(a, plat::lb::get_cur_sel)));
  plat::send_message(b, plat::lb::set_top_index,
                     static_cast<plat::WParam>(plat::send_message(a, plat::lb::get_top_index)));
}

plat::LResult conflict_proc(plat::Hwnd dlg, uint32_t kind, plat::WParam wp, plat::LParam lp) {
  switch (kind) {
    case plat::dm::init: {
      const auto* a = reinterpret_cast<const ConflictArgs*>(lp);
      upd_place_dialog(dlg, true);
      plat::set_item_text(dlg, upd_ctl::reason, upd_string(conflict_message(a->bits), kUpdReasonMax));
      upd_list_version_info(a->installed, plat::dialog_item(dlg, upd_ctl::installed_list));
      upd_list_version_info(a->temporary, plat::dialog_item(dlg, upd_ctl::new_list));
      // The procedures are replaced only after both lists are filled. When both records have a
      // root block, the lists hold the same properties in the same order, so equal line numbers
      // mean equal properties.
      for (int id : {upd_ctl::installed_list, upd_ctl::new_list})
        plat::set_window_proc(plat::dialog_item(dlg, id), paired_list_proc);
      return 1;
    }
    case plat::msg::command: {
      int id = static_cast<int>(wp & 0xFFFF);
      int code = static_cast<int>((wp >> 16) & 0xFFFF);
      if ((id == upd_ctl::installed_list || id == upd_ctl::new_list) && code == static_cast<int>(plat::lbn::sel_change)) {
        follow_list(dlg, id);
        return 1;
      }
      if (id == upd_ctl::install || id == upd_ctl::keep) {
        plat::end_dialog(dlg, id);
        return 1;
      }
      if (id == upd_ctl::abort) {
        if (ask_stop(dlg)) plat::end_dialog(dlg, upd_ctl::abort);
        return 1;
      }
      return 0;
    }
    default:
      return 0;
  }
}

// ---------------------------------------------------------------- the version listing

std::string version_text(uint32_t ms, uint32_t ls) {
  // Each half holds two 16-bit parts, high word first: ms 0x00010002 and ls 0x00030004 give
  // 1.2.3.4.
  return plat::sformat("%d.%d.%d.%d", static_cast<int>(ms >> 16), static_cast<int>(ms & 0xFFFF),
                       static_cast<int>(ls >> 16), static_cast<int>(ls & 0xFFFF));
}

std::string flags_text(uint32_t flags) {
  static constexpr const char* kFlags[] = {"Debug ", "Pre-release ", "Patched ", "Private ", "Info ", "Special "};
  std::string out;
  // Bit i selects name i, so 0x5 gives "Debug Patched " with its closing blank. Higher bits are
  // ignored: 0x40 alone gives "No flags".
  for (int i = 0; i < 6; ++i)
    if (flags & (1u << i)) out += kFlags[i];
  return out.empty() ? "No flags" : out;
}

// Only exact combinations are named; a value with just one half set to something unlisted falls to
// "Unknown".
const char* os_text(uint32_t os) {
  switch (os) {
    case 0x10000: return "DOS";
    case 0x10001: return "Windows 3.0 or later under DOS";
    case 0x10004: return "Windows-32 under DOS";
    case 0x20000: return "OS/2-16";
    case 0x20002: return "OS/2-16 PM-16";
    case 0x30000: return "OS/2-32";
    case 0x30003: return "OS/2-32 PM-32";
    case 0x40000: return "Windows NT";
    case 0x40004: return "Windows-32 under Windows-NT";
    default: return "Unknown";
  }
}

// Subtypes count from 1, hence the range check and the minus one: type 3 with subtype 4 gives
// "Device driver (Display)". Only drivers, fonts and virtual devices set sub; the others are
// printed without brackets.
std::string type_text(uint32_t type, uint32_t subtype) {
  static constexpr const char* kDrivers[] = {"Printer", "Keyboard", "Language", "Display",     "Mouse",
                                             "Network", "System",   "Installable", "Sound", "Communication"};
  static constexpr const char* kFonts[] = {"Raster", "Vector", "TrueType"};
  const char* name = "Unknown";
  std::string sub;
  switch (type) {
    case 1: name = "Application"; break;
    case 2: name = "Dynamic-link library"; break;
    case 3:
      name = "Device driver";
      sub = subtype >= 1 && subtype <= 10 ? kDrivers[subtype - 1] : "Unknown";
      break;
    case 4:
      name = "Font";
      sub = subtype >= 1 && subtype <= 3 ? kFonts[subtype - 1] : "Unknown";
      break;
    case 5:
      name = "Virtual device";
      sub = plat::sformat("%u", subtype);
      break;
    case 7: name = "Static-link library"; break;
    default: break;
  }
  return plat::sformat("%s%s%s%s", name, sub.empty() ? "" : " (", sub.c_str(), sub.empty() ? "" : ")");
}

// Pairs the label shown with the name looked up in the record's strings. The table order is the
// display order and has to be the same for both lists of the conflict dialog.
struct StringKey {
  const char* label;
  const char* key;
};
constexpr StringKey kStringKeys[] = {
    {"Comments", "Comments"},           {"Company", "CompanyName"},
    {"Description", "FileDescription"}, {"File version", "FileVersion"},
    {"Internal name", "InternalName"},  {"Copyright", "LegalCopyright"},
    {"Trademarks", "LegalTrademarks"},  {"Original name", "OriginalFilename"},
    {"Private build", "PrivateBuild"},  {"Product name", "ProductName"},
    {"Product version", "ProductVersion"}, {"Special build", "SpecialBuild"},
};

}  // namespace

UpdState& upd_state() { return g_state; }
// Assigns into the same object, so references obtained from upd_state stay valid and see the
// emptied roots.
void upd_reset_state() { g_state = UpdState{}; }

void upd_list_version_info(const std::string& path, plat::Hwnd list) {
  plat::send_message(list, plat::lb::reset_content);
  UpdVersionInfo vi;
  // The list was emptied beforehand, so a file without a version record leaves it blank rather
  // than showing the previous contents.
  if (!upd_services().version_info(path, vi)) return;
  if (!vi.has_root) {
    plat::list_add(list, "Version information is not available.");
    return;
  }
  plat::Font font;
  plat::send_message(list, plat::cm::get_font, 0, reinterpret_cast<plat::LParam>(&font));
  int widest = 0;
  // Adds a line and keeps the widest label in pixels, measured in the list's own font and without
  // the tab, for the tab stop set at the end.
  auto add = [&](const char* label, const std::string& value) {
    std::string head = plat::sformat("%s:\t", label);
    widest = std::max(widest, font.text_width(plat::sformat("%s:", label)));
    plat::list_add(list, head + value);
  };
  add("File version", version_text(vi.file_ms, vi.file_ls));
  add("Product version", version_text(vi.product_ms, vi.product_ls));
  add("File flags", flags_text(vi.flags));
  add("Operating sys", os_text(vi.os));
  add("File type", type_text(vi.type, vi.subtype));
  add("Language", vi.has_translation ? upd_services().language_name(vi.language) : "Unknown");
  for (const StringKey& k : kStringKeys) {
    std::string value;
    // Strings are used only with a translation. If a key occurs twice the last value wins, and a
    // missing or empty one is shown as "Unknown", so the number of lines stays fixed.
    if (vi.has_translation)
      for (const auto& [key, v] : vi.strings)
        if (key == k.key) value = v;
    add(k.label, value.empty() ? "Unknown" : value);
  }
  plat::Hwnd dlg = plat::window_parent(list);
  // Measures four horizontal dialog units in pixels; the minimum of 1 keeps the division below
  // from dividing by zero.
  int four_units = std::max(1, plat::map_dialog_rect(dlg, {0, 0, 4, 0}).width());
  // Tab stops are given in dialog units, so the pixel width is converted and a gap of 6 units
  // added: a widest label of 90 pixels at 6 pixels per four units gives 90 * 4 / 6 + 6 = 66.
  int stop = widest * 4 / four_units + 6;
  plat::send_message(list, plat::lb::set_tab_stops, 1, reinterpret_cast<plat::LParam>(&stop));
  // Lets long values be scrolled into view sideways.
  plat::send_message(list, plat::lb::set_horizontal_extent, static_cast<plat::WParam>(2 * plat::screen_width()));
  plat::invalidate(list, true);
}

// The source is tested first, so when both files are missing the result is no_source. Times are
// compared exactly, without tolerance.
int upd_compare_file_times(const std::string& source, const std::string& installed) {
  int64_t s = 0, i = 0;
  if (!upd_services().file_time(source, s)) return upd_time::no_source;
  if (!upd_services().file_time(installed, i)) return upd_time::no_installed;
  if (s > i) return upd_time::source_newer;
  if (s < i) return upd_time::source_older;
  return upd_time::same;
}

int upd_find_file(plat::Hwnd owner, bool shared, const std::string& src_dir, const std::string& src_name,
                  std::string& dst_dir, const std::string& dst_name, std::string& cur_dir) {
  for (;;) {
    std::string dest;
    uint32_t bits = upd_services().find_file(shared ? kUpdSharedFile : 0, dst_name, dst_dir, cur_dir, dest);
    // From here on dst_dir is the folder find_file chose, which the caller passes on to
    // upd_install_file; a retry asks again with this folder.
    dst_dir = dest;
    std::string source = upd_join(src_dir, src_name);
    std::string installed = upd_join(cur_dir, dst_name);
    if (bits & upd_find::file_in_use) {
      // A copy in use that already has the source's time needs no replacing, so the user is not
      // bothered.
      if (upd_compare_file_times(source, installed) == upd_time::same) return upd_step::skip;
      int choice = plat::dialog_box(upd_dialog_template(upd_dlg::in_use), owner, in_use_proc,
                                    reinterpret_cast<plat::LParam>(&installed));
      if (choice == upd_ctl::retry) continue;
      // Whatever is neither retry nor skip, including a dialog that ended with 0, stops the run.
      return choice == upd_ctl::skip ? upd_step::skip : upd_step::stop;
    }
    // Times decide only when find_file reported nothing and an installed copy exists. A missing
    // source is not skipped here: it goes on to upd_install_file, where an unreadable source leads
    // to the insert-disk dialog.
    if (bits == 0 && !cur_dir.empty()) {
      int t = upd_compare_file_times(source, installed);
      if (t == upd_time::source_older || t == upd_time::same) return upd_step::skip;
    }
    return (bits & upd_find::buffer_too_small) ? upd_step::too_small : upd_step::go;
  }
}

int upd_install_file(plat::Hwnd owner, uint32_t flags, const std::string& src_dir, const std::string& src_name,
                     const std::string& dst_dir, const std::string& dst_name, const std::string& cur_dir) {
  uint32_t bits = 0;
  std::string tmp;
  int choice = 0;  // 0, or the conflict dialog's keep or abort
  for (;;) {
    bits = upd_services().install_file(flags, src_name, dst_name, src_dir, dst_dir, cur_dir, tmp);
    std::string path = upd_join(cur_dir, dst_name);
    // Errors are handled before the unreadable source and the conflicts, so a result with several
    // bits is first reported as an error.
    if (int message = install_error_message(bits)) {
      int answer = upd_message(owner, message, kFault, path.c_str());
      // The leftover temporary copy is removed whatever the answer, so a retry starts afresh and a
      // skip or stop leaves nothing behind.
      if (bits & upd_inst::temp_file) upd_services().delete_file(upd_join(dst_dir, tmp));
      if (answer == plat::id::retry) continue;
      return answer == plat::id::ignore ? upd_step::skip : upd_step::stop;
    }
    if (bits & upd_inst::cannot_read_src) return upd_step::no_disk;
    if (!(bits & upd_inst::conflicts)) break;
    ConflictArgs args{bits, upd_join(cur_dir, dst_name), upd_join(dst_dir, tmp)};
    int pick = plat::dialog_box(upd_dialog_template(upd_dlg::conflict), owner, conflict_proc,
                                reinterpret_cast<plat::LParam>(&args));
    if (pick == upd_ctl::install) {
      // The flag stays set for later passes, so a retry after an error does not ask about the
      // conflict again. The temporary copy is deliberately not deleted here, and its name goes
      // back to install_file in tmp.
      flags |= kUpdForceInstall;
      continue;
    }
    // Any result other than install or keep counts as abort.
    choice = pick == upd_ctl::keep ? upd_ctl::keep : upd_ctl::abort;
    break;
  }
  if (bits & upd_inst::temp_file) upd_services().delete_file(upd_join(dst_dir, tmp));
  if (choice == upd_ctl::keep) return upd_step::skip;
  if (choice == upd_ctl::abort) return upd_step::stop;
  return upd_step::go;
}

plat::LResult upd_progress_proc(plat::Hwnd dlg, uint32_t kind, plat::WParam wp, plat::LParam) {
  switch (kind) {
    case plat::dm::init:
      upd_place_dialog(dlg, false);
      return 1;
    case plat::msg::show:
      // Showing the dialog enables Cancel again, which clears an earlier stop request; hiding it
      // changes nothing.
      if (wp) {
        plat::enable_item(dlg, 2, true);
        plat::set_item_text(dlg, upd_ctl::step_text, "");
        plat::set_item_text(dlg, upd_ctl::file_text, "");
      }
      return 0;
    case plat::msg::command: {
      int id = static_cast<int>(wp & 0xFFFF);
      if (id == 1 || id == 2) {
        // The dialog is not closed here. The loop notices the disabled button at its next check,
        // so a stop takes effect between files, and the caller destroys the dialog.
        if (upd_message(dlg, 1009, kAsk) == plat::id::yes) plat::enable_item(dlg, 2, false);
        return 1;
      }
      return 0;
    }
    default:
      return 0;
  }
}

void upd_clear_temporaries() {
  const UpdState& s = g_state;
  const int n = inf_file_count();
  std::vector<std::string> cleared;
  // The extra pass at i == n keeps the default folder ".", so the installation folder itself is
  // searched even if the list is empty or has no target there.
  for (int i = 0; i <= n; ++i) {
    std::string label, name, src_folder, src_name, dst_folder = ".", dst_name;
    if (i < n) inf_file_entry(i, label, name, src_folder, src_name, dst_folder, dst_name);
    const std::string dst_dir = dst_folder == "." ? s.install_dir : upd_join(s.install_dir, dst_folder);
    // Many entries can share a target folder; each folder is searched once.
    if (std::find(cleared.begin(), cleared.end(), dst_dir) != cleared.end()) continue;
    cleared.push_back(dst_dir);
    // Must run before the file loop, since it would also delete matching temporary copies of a run
    // in progress.
    for (const plat::DirEntry& e : plat::list_dir(dst_dir))
      if (!e.is_dir && plat::name_matches(kUpdTempPattern, e.name)) upd_services().delete_file(upd_join(dst_dir, e.name));
  }
}

int upd_install_files(plat::Hwnd progress) {
  UpdState& s = g_state;
  plat::set_item_text(progress, upd_ctl::step_text, "ファイルコピー中 ...");
  int n = inf_file_count();
  plat::send_item_message(progress, upd_ctl::progress_bar, plat::pbm::set_range, 0, n);
  plat::send_item_message(progress, upd_ctl::progress_bar, plat::pbm::set_step, 1);
  for (int i = 0; i < n; ++i) {
    // Stepped outside the inner loop, so a file tried again after a disk change advances the bar
    // once. With n files the bar is full when the last one begins.
    plat::send_item_message(progress, upd_ctl::progress_bar, plat::pbm::step_it);
    // Repeats the same file until it is installed or skipped, or the run stops; only a new source
    // root leads to another pass.
    for (;;) {
      pump_messages();
      if (!cancel_enabled(progress)) return 0;
      std::string label, name, src_folder, src_name, dst_folder, dst_name;
      // The entry and the paths are built anew on each pass, because upd_find_file overwrites
      // dst_dir and the source root may have changed.
      int shared = inf_file_entry(i, label, name, src_folder, src_name, dst_folder, dst_name);
      plat::set_item_text(progress, upd_ctl::file_text, name);
      std::string src_dir = src_folder == "." ? s.source_root : upd_join(s.source_root, src_folder);
      std::string dst_dir = dst_folder == "." ? s.install_dir : upd_join(s.install_dir, dst_folder);
      std::string cur_dir;
      int r = upd_find_file(progress, shared == 1, src_dir, src_name, dst_dir, dst_name, cur_dir);
      if (r == upd_step::stop || r == upd_step::too_small) return 0;
      if (r == upd_step::skip) break;
      r = upd_install_file(progress, 0, src_dir, src_name, dst_dir, dst_name, cur_dir);
      if (r == upd_step::go) {
        // Records the folder the file really went to, which may differ from the one the list asked
        // for.
        inf_set_target_dir(i, dst_dir);
        break;
      }
      if (r == upd_step::stop) return 0;
      if (r == upd_step::skip) break;
      // Only no_disk is left at this point. The dialog starts from the file's disk label and the
      // current root.
      DiskArgs disk{label, s.source_root};
      if (plat::dialog_box(upd_dialog_template(upd_dlg::insert_disk), progress, insert_disk_proc,
                           reinterpret_cast<plat::LParam>(&disk)) != plat::id::ok)
        return 0;
      // The new root holds for this file's next attempt and for the files after it.
      s.source_root = disk.root;
    }
  }
  return 1;
}
