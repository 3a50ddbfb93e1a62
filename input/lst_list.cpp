// List selection window: the grid of a table's entries in slot 4, its buttons and paging, the
// editing of entries through their forms, the in-use check against the plan, the unit
// conversion of the concrete and reinforcement masters, and the chooser of slot 7.
#include "input/lst_list.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "common/framework/fw_bitmap.h"
#include "common/framework/fw_boxes.h"
#include "common/framework/fw_dialogs.h"
#include "common/framework/fw_draw.h"
#include "common/framework/fw_memory.h"
#include "common/framework/fw_slots.h"
#include "common/framework/fw_text.h"
#include "common/platform/files.h"
#include "common/platform/text.h"
#include "common/storage/kslist_members.h"
#include "common/storage/wfc_tables.h"
#include "input/ifm_form.h"
#include "input/mdr_draw.h"
#include "input/pld_view.h"
#include "input/scr_command.h"
#include "input/scr_screen.h"
#include "input/scr_status.h"
#include "input/ses_main.h"
#include "input/ses_model.h"
#include "input/ses_state.h"
#include "input/wvp_panel.h"
#include "input/wvp_tokens.h"

namespace {

constexpr int16_t kSlot = kFwListSlot;
constexpr int16_t kLstListWindowKind = 5;
constexpr char kLstListTitle[] = "List Select";
constexpr int16_t kLstListFace = 46, kLstListInk = 0, kLstListLight = 1;
constexpr int16_t kAreaFace = 22, kLstListCurrentFace = 23, kArrowXor = 19;
// Columns fill downward, so a page shows 48 entries while a paging step of 16 moves it by two
// columns; the other four columns stay in view.
constexpr int kColumns = 6, kRows = 8, kPage = 16;
// Matches the width cell_text produces for numbers up to three digits: bar, 3 digits, bar, 10
// characters, bar.
constexpr int16_t kColumnCells = 16;
// The grid's cells in framework pixels: columns of 128 from x 8, rows of 16 from y 16 upwards.
constexpr int kCellsLeft = 8, kColumnWidth = 8 * kColumnCells, kCellsBottom = 16, kRowHeight = 16;
// The buttons are 80 wide and start 80 apart, so neighbours share an edge; kButtonY is the lower
// edge, since y grows upward in the window.
constexpr int16_t kButtonY = 152, kButtonTop = 168, kButtonWidth = 80;
constexpr int16_t kArrowY = 151, kArrowWidth = 128, kArrowHeight = 16;
constexpr int16_t kBackArrowX = 458, kForwardArrowX = 602;
constexpr char kUpPicture[] = "uparr.bmp";
constexpr char kDownPicture[] = "dwarr.bmp";
constexpr char kInUse[] = "現在使用されているリストです";
constexpr char kLstListDeleteQuestion[] = "削除していいですか";

struct Button {
  const char* text;
  int16_t x;
};
// Input, delete, copy and, in the slab list's window only, the mixed structure.
constexpr Button kButtons[4] = {{"  入 力  ", 100}, {"  削 除  ", 180}, {"  複 写  ", 260}, {"  混構造 ", 340}};

namespace action {
// These values are also the indices of the first three kButtons: lst_click passes the index it hit
// straight to lst_edit_entry, which presses the button of the same number. Reordering either one
// means reordering the other.
constexpr int16_t input = 0, del = 1, copy = 2;
}

LstState g_lst_list_state;

// Asked by both the drawing and the hit test, so the fourth button reacts only in a window that
// shows it.
bool has_mixed_button() { return g_lst_list_state.table == F_SLIST; }

// The pointers are cleared because lst_list_select and lst_close both come through here, and a
// second call must not free the same buffers again.
void free_buffers() {
  iifree(g_lst_list_state.entries);
  iifree(g_lst_list_state.record);
  g_lst_list_state.entries = nullptr;
  g_lst_list_state.record = nullptr;
}

// Entries count from 0. The null test covers a window whose entry table was never allocated.
bool valid_entry(int e) { return g_lst_list_state.entries && e >= 0 && e < g_lst_list_state.capacity; }

// The name of record r as the grid shows it: its first 9 bytes, or for FTPIND the number in
// its first 16-bit field.
void lst_list_set_name(ListEntry& entry, const uint8_t* record) {
  if (g_lst_list_state.table == F_FTPIND) {
    int16_t number;
    // Copied rather than cast, since record is a plain byte pointer with no promise of alignment.
    std::memcpy(&number, record, sizeof number);
    // The number and blanks up to the name's width (a number of four digits or more leaves
    // fewer blanks).
    char text[16];
    // Three digits and five blanks make 8 characters, and the NUL is the ninth byte copied: 12
    // becomes " 12     ". The longest number, -32768, needs 12 bytes and still fits text.
    std::snprintf(text, sizeof text, "%3d     ", number);
    std::memcpy(entry.name, text, kLstName);
  } else {
    std::memcpy(entry.name, record, kLstName);
  }
  // The nine bytes copied need not contain a zero, so the tenth byte of name ends the string.
  entry.name[kLstName] = 0;
}

// Leaves slot 4 selected. The first polyline follows the bottom and right edges, the second the
// top and left; swapping their two colours makes the button look raised or pressed.
void draw_button(int n, bool pressed) {
  const Button& b = kButtons[n];
  fw_select_slot(kSlot);
  fw_set_colour(kLstListInk);
  fw_set_bkcolour(kLstListFace);
  fw_text(b.x, kButtonY, b.text);
  const int16_t first[6] = {static_cast<int16_t>(b.x + 1), kButtonY, static_cast<int16_t>(b.x + kButtonWidth),
                            kButtonY, static_cast<int16_t>(b.x + kButtonWidth), kButtonTop};
  const int16_t second[6] = {static_cast<int16_t>(b.x + kButtonWidth), kButtonTop, static_cast<int16_t>(b.x + 1),
                             kButtonTop, static_cast<int16_t>(b.x + 1), kButtonY};
  fw_set_colour(pressed ? kLstListLight : kLstListInk);
  fw_polyline(3, first);
  fw_set_colour(pressed ? kLstListInk : kLstListLight);
  fw_polyline(3, second);
}

std::string cell_text(int e) {
  // Tested before the entry is touched, because the grid also draws cells past the table's end.
  // With capacity 40, entry 40 gives "| 41|----------|"; numbers are shown from 1.
  if (e >= g_lst_list_state.capacity) return plat::sformat("|%3d|----------|", e + 1);
  const ListEntry& entry = g_lst_list_state.entries[e];
  if (entry.name[0] == 0) return plat::sformat("|%3d|          |", e + 1);
  // A short name is padded to the cell's full width, that of an empty cell (a name of a list
  // holds 8 bytes, its ninth is the end): the cell is redrawn over the whole of what was drawn
  // there before, highlight and longer name included, and its bar stands where an empty
  // cell's does, not over the next column's.
  return plat::sformat("|%3d| %-*s |", e + 1, kLstName - 1, entry.name);
}

// Draws into whichever slot is selected, so callers select slot 4 first. An entry paged out of
// view is skipped, which lets select_at un-highlight the old entry without checking where it is.
void draw_cell(int e, bool highlighted) {
  const int offset = e - g_lst_list_state.first;
  if (offset < 0 || offset >= kColumns * kRows) return;
  fw_set_colour(kLstListLight);
  fw_set_bkcolour(highlighted ? kLstListCurrentFace : kAreaFace);
  fw_cell_text(static_cast<int16_t>(kColumnCells * (offset / kRows) + 1), static_cast<int16_t>(offset % kRows + 2),
               cell_text(e).c_str());
}

void draw_grid() {
  fw_select_slot(kSlot);
  for (int i = 0; i < kColumns * kRows; ++i) {
    const int e = g_lst_list_state.first + i;
    draw_cell(e, e == g_lst_list_state.current);
  }
}

void draw_entry(bool highlighted, int e) {
  fw_select_slot(kSlot);
  draw_cell(e, highlighted);
}

// False when the point lies on no cell: nothing is selected then.
bool select_at(const int16_t point[2]) {
  // A point on a cell past the capacity comes back as the current entry after an alert, so the
  // selection stays where it was and the call still counts as a hit.
  const int16_t e = lst_entry_at(point);
  if (e < 0) return false;
  draw_entry(false, g_lst_list_state.current);
  g_lst_list_state.current = e;
  // Lists are numbered from 1 in the edit mode, as lst_in_use_check numbers them for the plan; 0
  // is what lst_close leaves when no list is chosen.
  scr_edit_mode().current_value = static_cast<int16_t>(g_lst_list_state.current + 1);
  draw_entry(true, g_lst_list_state.current);
  return true;
}

// Covers the sunken area with its frame, x 7 to 778 and y 15 to 143. The cells span only x 8 to
// 775 and y 16 to 143, so a point accepted here can still lie on no cell.
bool in_list_area(const FwEvent& ev) { return ev.x > 6 && ev.x < 779 && ev.y > 14 && ev.y < 144; }

// All four edges belong to the box.
bool in_box(const FwEvent& ev, int16_t x, int16_t y, int16_t w, int16_t h) {
  return ev.x >= x && ev.x <= x + w && ev.y >= y && ev.y <= y + h;
}

// The double-click part of the click hook: the arrows page, the list selects and inputs.
void double_click(const FwEvent& ev) {
  if (in_box(ev, kBackArrowX, kArrowY, kArrowWidth, kArrowHeight)) {
    lst_page(0);
  } else if (in_box(ev, kForwardArrowX, kArrowY, kArrowWidth, kArrowHeight)) {
    lst_page(1);
  } else if (in_list_area(ev)) {
    const int16_t point[2] = {ev.x, ev.y};
    if (select_at(point)) lst_edit_entry(action::input);
  }
}

void mixed_structure() {
  draw_button(3, true);
  fw_mixed_dialog();
  draw_button(3, false);
  // Opening the list anew reads the names from the table again after the dialog. It also resets
  // the state, so the first page and the first entry are current afterwards.
  lst_list_select(F_SLIST, "slist", 0);
}

// Writes the buffer as record r, the records past the table's end in one block with it when
// memory allows, else record by record. False when there is no memory at all.
bool write_record(int32_t r, const uint8_t* buffer) {
  // A failure here means the block could not be allocated and nothing was written, so the fallback
  // below starts from an unchanged table and needs memory for one record only.
  if (lst_write_with_gap(g_lst_list_state.table, r, buffer) == 0) return true;
  auto* zero = static_cast<uint8_t*>(iimalloc(static_cast<size_t>(g_lst_list_state.record_size)));
  if (!zero) {
    ses_report_error("dat ismalloc error");
    return false;
  }
  // Fills the gap in ascending order so the table grows without holes: with 5 records and r = 8,
  // records 5, 6 and 7 are written as zero and then 8 gets the buffer.
  for (int32_t i = wfc_rcnt(g_lst_list_state.table); i < r; ++i) wfc_writ(g_lst_list_state.table, i, 1, zero);
  iifree(zero);
  wfc_writ(g_lst_list_state.table, r, 1, buffer);
  return true;
}

// Both ways edit s.record in place, so the caller scales and writes the same buffer whichever one
// ran.
int16_t open_entry_form(int16_t form_mode) {
  LstState& s = g_lst_list_state;
  if (s.mode == 1) return lst_choose(form_mode, s.form, s.record, s.record_size);
  return ifm_open_form(form_mode, s.form, s.record, s.record_size);
}

// The plan draws the footing of each foundation member from its load-concentration list, the
// footing list that names and that list's sizes: an entry of one of them written, deleted or
// copied redraws the plan, which would otherwise keep the outline it drew before.
void redraw_plan_after(int16_t table) {
  if (table != F_KSLIST && table != F_FTFTIN && table != F_FTPIL) return;
  // The plan redraw may select another slot, so the caller's slot is put back afterwards.
  const int16_t kept = fw_current_slot();
  pld_redraw_plan();
  fw_select_slot(kept);
}

// A named entry is read, edited and written back; an empty one starts from a blank name and
// becomes a record only once its form is completed. The name shown in the grid is taken over last,
// after the table has been written.
void input_entry(int16_t r) {
  LstState& s = g_lst_list_state;
  ListEntry& entry = s.entries[r];
  if (entry.name[0] != 0) {
    wfc_read(s.table, r, 1, s.record);
    // The form works in its own units, so the two scale calls must stay paired around it. A stored
    // MCONC value of 2400 is edited as 24 and goes back as 2400; a missing second call would store
    // a hundredth.
    lst_scale_master_values(s.table, s.record, s.record_size, 0);
    open_entry_form(kIfmNamedRecord);
    lst_scale_master_values(s.table, s.record, s.record_size, 1);
    wfc_writ(s.table, r, 1, s.record);
  } else {
    // Only the name field is prepared, 9 blanks and a zero byte, or fewer in a shorter record; the
    // rest of the shared buffer still holds what was last put there when the form opens in mode 0.
    const int blanks = s.record_size < kLstName ? s.record_size : kLstName;
    std::memset(s.record, ' ', static_cast<size_t>(blanks));
    if (s.record_size > kLstName) s.record[kLstName] = 0;
    // Escape before the new list was named makes no list.
    if (open_entry_form(0) == kIfmAbandoned) {
      draw_grid();
      return;
    }
    // A new record was entered in form units and never came from the table, so only the conversion
    // back to stored units is needed.
    lst_scale_master_values(s.table, s.record, s.record_size, 1);
    if (!write_record(r, s.record)) return;
    // Read again rather than incremented, because naming an entry beyond the end also adds the
    // zero records in between.
    s.count = static_cast<int16_t>(wfc_rcnt(s.table));
    scr_mark_current_change();
  }
  // Comes after the write: the caches are dropped first and the plan is redrawn next, when the
  // table already holds the new record.
  mdr_clear_list_caches();
  redraw_plan_after(s.table);
  if (s.table == F_FTPIND) {
    std::vector<uint8_t> stored(static_cast<size_t>(s.record_size));
    wfc_read(s.table, r, 1, stored.data());
    lst_list_set_name(entry, stored.data());
  } else {
    lst_list_set_name(entry, s.record);
  }
  draw_grid();
}

// Deleting overwrites the record with zeros and does not remove it, so later records keep the
// numbers the plan refers to: after entry 5 of 9 is deleted, 6 to 9 are still 6 to 9, and a later
// copy can take place 5.
void delete_entry(int16_t r) {
  LstState& s = g_lst_list_state;
  ListEntry& entry = s.entries[r];
  // The order matters: an empty entry ends silently, a used one ends with the message of
  // lst_in_use_check, and only an unused one leads to the question.
  if (entry.name[0] == 0 || lst_in_use_check(r) != 0 || !fw_ask(kLstListDeleteQuestion)) return;
  std::memset(s.record, 0, static_cast<size_t>(s.record_size));
  wfc_writ(s.table, r, 1, s.record);
  // A zero first byte marks an entry as empty, both here and when lst_list_select loads the names.
  entry.name[0] = 0;
  redraw_plan_after(s.table);
  draw_grid();
  scr_mark_current_change();
}

// The copy goes to the first empty entry counted from the start, so gaps left by deletions are
// filled before the table grows. With no empty entry, nothing is written.
void copy_entry(int16_t r) {
  LstState& s = g_lst_list_state;
  const ListEntry& entry = s.entries[r];
  if (entry.name[0] == 0) return;
  wfc_read(s.table, r, 1, s.record);
  // The size test keeps the copies to and from k inside the record buffer, which is only
  // record_size bytes long.
  if (s.table == F_KSLIST && s.record_size >= static_cast<int16_t>(sizeof(KslistRecord))) {
    // A footing list gathers the columns placed on it; its copy stands on none yet, and the
    // columns of the original would otherwise be carried by two footings.
    KslistRecord k;
    std::memcpy(&k, s.record, sizeof k);
    kslist_clear_members(k);
    std::memcpy(s.record, &k, sizeof k);
  }
  for (int16_t j = 0; j < s.capacity; ++j) {
    if (j == r || s.entries[j].name[0] != 0) continue;
    if (write_record(j, s.record)) {
      std::memcpy(s.entries[j].name, entry.name, sizeof entry.name);
      s.current = j;
    }
    // Leaves after the first empty entry whether or not the write succeeded; other places are not
    // tried.
    break;
  }
  draw_grid();
  s.count = static_cast<int16_t>(wfc_rcnt(s.table));
  scr_mark_current_change();
}

// ---- the plan scans of the in-use check ----

int16_t word16(const void* record, int offset) {
  // Reads a 16-bit value at a byte offset by copying, so the offset need not be aligned.
  int16_t v;
  std::memcpy(&v, static_cast<const uint8_t*>(record) + offset, sizeof v);
  return v;
}

// Runs test over the plan's cells of one kind and stops at the first hit. A plan without cells
// uses nothing.
template <typename F>
bool any_cell(uint8_t kind, F&& test) {
  const SesModel& m = ses_model();
  if (!m.cells) return false;
  for (int32_t i = 0; i < m.rcnt.cell_count; ++i) {
    const IdSeg& c = m.cells[i];
    // The three kind bits together must equal the wanted one: a cell carrying both the node and
    // the segment bit matches neither kind.
    if ((c.kind & (cell_kind::node | cell_kind::segment | cell_kind::panel)) != kind) continue;
    if (test(c)) return true;
  }
  return false;
}

// Null when the segments are not loaded or the cell's index lies outside them; the scans treat
// such a cell as using no list. node_of and panel_of follow the same rule.
const WSeg* segment_of(const IdSeg& c) {
  const SesModel& m = ses_model();
  return m.segments && c.record >= 0 && c.record < m.rcnt.segment_count ? &m.segments[c.record] : nullptr;
}
const PSeg* node_of(const IdSeg& c) {
  const SesModel& m = ses_model();
  return m.nodes && c.record >= 0 && c.record < m.rcnt.node_count ? &m.nodes[c.record] : nullptr;
}
const SSeg* panel_of(const IdSeg& c) {
  const SesModel& m = ses_model();
  return m.panels && c.record >= 0 && c.record < m.rcnt.panel_count ? &m.panels[c.record] : nullptr;
}

// At most the slots the panel record has for small beams, whatever its count holds.
int beam_count(const SSeg& p) {
  constexpr int kMax = static_cast<int>(sizeof p.beam_list / sizeof p.beam_list[0]);
  return p.beam_count < 0 ? 0 : (p.beam_count > kMax ? kMax : p.beam_count);
}

// Looks for list r, numbered from 1, in one 4-byte word of the segment records. A zero bit mask
// switches its filter off, and required_bits is met as soon as one of its bits is set.
bool lst_use_segments(int32_t r, uint32_t member_bit, uint32_t required_bits, int16_t word) {
  constexpr int kWords = static_cast<int>(sizeof(WSeg) / sizeof(int32_t));
  // word counts 32-bit words, not bytes: word 2 is bytes 8 to 11. The bound keeps the copy below
  // inside WSeg.
  if (word < 0 || word >= kWords) return false;
  return any_cell(cell_kind::segment, [&](const IdSeg& c) {
    if (member_bit != 0 && (c.flags & member_bit) == 0) return false;
    if (required_bits != 0 && (c.flags & required_bits) == 0) return false;
    const WSeg* s = segment_of(c);
    if (!s) return false;
    int32_t v;
    std::memcpy(&v, reinterpret_cast<const uint8_t*>(s) + 4 * word, sizeof v);
    return v == r;
  });
}

// Slab lists occur in two places, the two cantilevers of a segment and the strips of a panel; the
// panels are scanned only if no segment uses r. The flags are tested first, so fields of cells
// without these parts are not consulted.
bool lst_use_slabs(int32_t r) {
  const bool in_segment = any_cell(cell_kind::segment, [&](const IdSeg& c) {
    const WSeg* s = segment_of(c);
    if (!s || (c.flags & 0x8) == 0) return false;
    return s->cantilever[0].slab_list == r || s->cantilever[1].slab_list == r;
  });
  return in_segment || any_cell(cell_kind::panel, [&](const IdSeg& c) {
           const SSeg* p = panel_of(c);
           if (!p || (c.flags & (0x1 | 0x2 | 0x10)) == 0) return false;
           // The bound is inclusive because n small beams divide a panel into n + 1 strips: two
           // beams give strips 0, 1 and 2.
           for (int k = 0; k <= beam_count(*p); ++k)
             if (p->strip_slab[k] == r) return true;
           return false;
         });
}

// Covers the cantilever beams at nodes and the small beams of panels. Beams stored in segments are
// not looked at here; lst_in_use_check adds them with a separate call.
bool lst_use_beams(int32_t r) {
  const bool in_node = any_cell(cell_kind::node, [&](const IdSeg& c) {
    const PSeg* n = node_of(c);
    if (!n || (c.flags & node_flag::cantilever_beam) == 0) return false;
    return n->cantilever[0].beam_list == r || n->cantilever[1].beam_list == r;
  });
  return in_node || any_cell(cell_kind::panel, [&](const IdSeg& c) {
           const SSeg* p = panel_of(c);
           if (!p || (c.flags & 0x2) == 0) return false;
           // Exclusive here, unlike the strips in lst_use_slabs: there is one entry per beam.
           for (int k = 0; k < beam_count(*p); ++k)
             if (p->beam_list[k] == r) return true;
           return false;
         });
}

// Special loads keep the list in the low 16 bits of their words and further spans above.
bool lst_use_loads(int32_t r) {
  return any_cell(cell_kind::segment, [&](const IdSeg& c) {
    const WSeg* s = segment_of(c);
    if (!s || (c.flags & (0x10 | 0x20 | 0x40 | 0x80)) == 0) return false;
    // The mask drops the span part before comparing, so a word of 0x00030007 counts as a use of
    // list 7.
    for (int32_t w : s->special_load)
      if ((w & 0xFFFF) == r) return true;
    return false;
  });
}

bool lst_use_cantilever_specials(int32_t r) {
  return any_cell(cell_kind::node, [&](const IdSeg& c) {
    const PSeg* n = node_of(c);
    if (!n || (c.flags & node_flag::cantilever_beam) == 0) return false;
    // The special load words are considered only when at least one of the node's two cantilevers
    // has a beam.
    if (n->cantilever[0].beam_list == 0 && n->cantilever[1].beam_list == 0) return false;
    // The two lists are the first two 16-bit values of the node record, at bytes 0 and 2.
    return word16(n, 0) == r || word16(n, 2) == r;
  });
}

// ---- the chooser ----

struct ChooserChoice {
  uint8_t x, y;
  int16_t value;
  char picture[12];
  char form[12];
};

// State of the one chooser that can be open. It is global because the window hook lst_draw_chooser
// takes no arguments. record is borrowed from the caller of lst_choose and is never freed here.
struct Chooser {
  int16_t width = 0, height = 0;
  int32_t selector = 0;
  uint8_t* record = nullptr;
  int16_t count = 0;
  ChooserChoice choices[kLstChoices];
};

Chooser g_chooser;

constexpr int kChooserLine = 128;  // lines of up to 127 characters
constexpr int kPictureToken = 11;  // 10 bytes
constexpr int kFormToken = 12;     // 11 bytes
constexpr int16_t kLstListChosenInk = 10, kLstListFrameInset = 4, kLstListCell = 16, kBox = 48;
constexpr char kChooserTitle[] = "選んで下さい";

struct LineReader {
  FILE* file;
  char line[kChooserLine];
  // Lines starting with ':' are passed over, so they may stand anywhere in the file. False at the
  // end of the file, which the parser takes as malformed wherever it still expects a line.
  bool next() {
    do {
      if (!std::fgets(line, sizeof line, file)) return false;
    } while (line[0] == ':');
    return true;
  }
};

// A quoted token from *pos on; *pos moves to its closing quote.
bool in_range(int32_t v, int32_t lo, int32_t hi) { return v >= lo && v <= hi; }

// Reads the lines in their fixed order and gives up at the first missing or out-of-range value.
// pos restarts at 0 for each new line and runs on within one.
bool parse_chooser(LineReader& r, int16_t mode, int32_t record_size, int8_t* initial, bool* has_initial) {
  Chooser& c = g_chooser;
  int pos = 0;
  int32_t count = 0, w = 0, h = 0, offset = 0, value = 0;
  if (!r.next() || !wvp_read_integer(r.line, &pos, &count) || !in_range(count, 0, kLstChoices)) return false;
  pos = 0;
  if (!r.next() || !wvp_read_integer(r.line, &pos, &w) || !wvp_read_integer(r.line, &pos, &h)) return false;
  if (!in_range(w, 1, 255) || !in_range(h, 1, 255)) return false;
  pos = 0;
  // Keeps the selector byte inside the record: a record of 64 bytes allows offsets 0 to 63, and
  // one of size 0 allows none.
  if (!r.next() || !wvp_read_integer(r.line, &pos, &offset) || !in_range(offset, 0, record_size - 1)) return false;
  *has_initial = false;
  // The initial value follows the offset on the same line, so pos is not reset. It is required in
  // mode 0 and ignored otherwise; -128 to 255 admits both the signed and the unsigned spelling of
  // a byte.
  if (mode == 0) {
    if (!wvp_read_integer(r.line, &pos, &value) || !in_range(value, -128, 255)) return false;
    *initial = static_cast<int8_t>(value);
    *has_initial = true;
  }
  c.width = static_cast<int16_t>(w);
  c.height = static_cast<int16_t>(h);
  c.selector = offset;
  for (int i = 0; i < count; ++i) {
    ChooserChoice& ch = c.choices[i];
    int32_t x = 0, y = 0, v = 0;
    pos = 0;
    if (!r.next() || !wvp_read_quoted(r.line, &pos, ch.picture, kPictureToken) || !wvp_read_integer(r.line, &pos, &x) ||
        !wvp_read_integer(r.line, &pos, &y) || !wvp_read_integer(r.line, &pos, &v) ||
        !wvp_read_quoted(r.line, &pos, ch.form, kFormToken))
      return false;
    if (!in_range(x, 0, 255) || !in_range(y, 0, 255) || !in_range(v, -32768, 32767)) return false;
    ch.x = static_cast<uint8_t>(x);
    ch.y = static_cast<uint8_t>(y);
    ch.value = static_cast<int16_t>(v);
  }
  // Set last, so a file that fails halfway leaves a chooser with no choices.
  c.count = static_cast<int16_t>(count);
  return true;
}

// The byte is read as signed and compared with the choice values in that form: a stored 255 is -1
// here and selects the choice whose value is -1.
int8_t selector_value() { return static_cast<int8_t>(g_chooser.record[g_chooser.selector]); }

// Both the window hook of slot 7 and the direct redraw after a new choice; the highlight follows
// the selector byte at the time of the call.
int16_t lst_draw_chooser() {
  const Chooser& c = g_chooser;
  fw_select_slot(kLstChooserSlot);
  fw_set_colour(kLstListFace);
  fw_cell_box(0, 0, c.width, c.height);
  int16_t p[2];
  // The bottom left cell: cell rows count downward while pixels count upward, so the last row
  // gives the pixel origin of the frame.
  const int16_t corner[2] = {0, static_cast<int16_t>(c.height - 1)};
  fw_cell_to_pixel(kLstChooserSlot, corner, p);
  // The inset is taken off both sides: a window of 40 by 20 cells is 320 by 320 pixels and gets a
  // frame of 312 by 312.
  scr_draw_frame(static_cast<int16_t>(p[0] + kLstListFrameInset), static_cast<int16_t>(p[1] + kLstListFrameInset),
                 static_cast<int16_t>(c.width * 8 - 2 * kLstListFrameInset),
                 static_cast<int16_t>(c.height * kLstListCell - 2 * kLstListFrameInset), kLstListInk, kLstListLight);
  const int8_t chosen = selector_value();
  for (int i = 0; i < c.count; ++i) {
    const ChooserChoice& ch = c.choices[i];
    fw_set_colour(ch.value == chosen ? kLstListChosenInk : kLstListInk);
    fw_bmp_draw_framed(ch.x, ch.y, ses_bitmap_path(ch.picture), nullptr, 1);
  }
  return 0;
}

// Opens the form of the choice whose value is in the selector byte (none when no choice
// has it); a form ended by a click in the chooser leaves that click to the chooser.
void open_choice_form(int16_t mode, int32_t record_size) {
  const Chooser& c = g_chooser;
  const int8_t chosen = selector_value();
  for (int i = 0; i < c.count; ++i) {
    if (c.choices[i].value != chosen) continue;
    ifm_open_form(mode, c.choices[i].form, c.record, record_size);
    SesState& st = ses_state();
    // st.event still holds the click that ended the form. Clearing the flag keeps a click inside
    // slot 7 from being passed on as one meant for another window.
    if (st.redispatch && st.event.slot == kLstChooserSlot) st.redispatch = 0;
    fw_select_slot(kLstChooserSlot);
    return;
  }
}

// The choice whose 48 x 48 picture box holds framework point (x, y) of slot 7, or -1.
int choice_at(int16_t x, int16_t y) {
  const Chooser& c = g_chooser;
  for (int i = 0; i < c.count; ++i) {
    // The row above the picture is converted because its lower edge is the picture's top. The box
    // then reaches 48 pixels down from there, three rows of 16, with its edges included; where
    // boxes touch, the earlier choice in the file wins.
    const int16_t cell[2] = {c.choices[i].x, static_cast<int16_t>(c.choices[i].y - 1)};
    int16_t p[2];
    fw_cell_to_pixel(kLstChooserSlot, cell, p);
    if (p[0] <= x && x <= p[0] + kBox && p[1] - kBox <= y && y <= p[1]) return i;
  }
  return -1;
}

}  // namespace

LstState& lst_state() { return g_lst_list_state; }

// Builds the window in a fixed order: open, release the previous contents, reset the state,
// allocate, load the names, and only then hook and draw. After a -1, buffers already allocated
// stay in the state until the next opening or lst_close frees them.
int16_t lst_list_select(int16_t table, const char* name, int16_t mode) {
  const ScrLayout& layout = ses_state().layout;
  fw_open_window(kSlot, static_cast<int16_t>(layout.list_x), static_cast<int16_t>(layout.list_y), kLstWidth,
                 kLstHeight, kLstListWindowKind, kLstListTitle);
  fw_select_slot(kSlot);
  fw_set_colour(kLstListFace);
  fw_fill_box(0, 0, kLstWidth, kLstHeight);

  // Must come before the state is reset, which would otherwise lose the pointers to the old
  // buffers.
  free_buffers();
  wvp_free_panel();  // slot 4 holds one of the two
  g_lst_list_state = LstState{};
  LstState& s = g_lst_list_state;
  s.table = table;
  // A longer form name is cut to 9 characters.
  std::snprintf(s.form, sizeof s.form, "%s", name);
  s.mode = mode;

  const TableHeader* slot = wfc_slot(table);
  // A size that does not fit 16 bits counts as 0. The allocation below asks for at least one byte
  // even then, so a null result means that memory ran out.
  s.record_size = static_cast<int16_t>(slot->rsize > 0 && slot->rsize <= INT16_MAX ? slot->rsize : 0);
  s.record = static_cast<uint8_t*>(iimalloc(static_cast<size_t>(s.record_size > 0 ? s.record_size : 1)));
  if (!s.record) {
    ses_report_error(plat::sformat("ctl.data(%d) malloc error", s.record_size).c_str());
    return -1;
  }
  const int32_t hint = wfc_slot(table)->hint;
  // Clamped to what 16-bit entry numbers can hold: a hint of 40000 gives 32767 entries, a negative
  // one gives none.
  s.capacity = static_cast<int16_t>(hint < 0 ? 0 : (hint > INT16_MAX ? INT16_MAX : hint));
  s.entries = static_cast<ListEntry*>(iimalloc(sizeof(ListEntry) * static_cast<size_t>(s.capacity > 0 ? s.capacity : 1)));
  if (!s.entries) {
    ses_report_error("ftbl malloc error");
    return -1;
  }
  for (int16_t e = 0; e < s.capacity; ++e) {
    s.entries[e].name[0] = 0;
    s.entries[e].record = e;
  }
  const int32_t count = wfc_rcnt(table);
  s.count = static_cast<int16_t>(count > INT16_MAX ? INT16_MAX : count);
  if (count > 0) {
    auto* names = static_cast<char*>(iimalloc(static_cast<size_t>(kLstName) * static_cast<size_t>(count)));
    if (!names) {
      ses_report_error("buf malloc error");
      return -1;
    }
    wfc_names(table, names, count);
    // Names beyond the capacity are read but not shown; the table may hold more records than the
    // grid has entries.
    for (int32_t e = 0; e < count && e < s.capacity; ++e) {
      // The names lie packed, 9 bytes each without a terminator: entry 3 starts at byte 27.
      const char* n = names + static_cast<size_t>(e) * kLstName;
      if (n[0] == 0) continue;
      std::memcpy(s.entries[e].name, n, kLstName);
      s.entries[e].name[kLstName] = 0;
    }
    iifree(names);
  }
  // The hooks are set only now that the buffers exist, because both draw from or edit them.
  scr_set_window_hook(kSlot, lst_draw_window);
  scr_set_list_click_hook(kSlot, lst_click);
  lst_draw_window();
  return 0;
}

// Fills the whole window, so buttons, grid and arrows must be drawn after it. Light bottom and
// right edges with dark top and left ones make the list area look sunken.
int16_t lst_draw_area() {
  fw_select_slot(kSlot);
  fw_set_colour(kLstListFace);
  fw_fill_box(0, 0, kLstWidth, kLstHeight);
  fw_set_colour(kAreaFace);
  fw_fill_box(7, 15, 771, 128);
  const int16_t light[6] = {7, 15, 778, 15, 778, 143};
  const int16_t dark[6] = {778, 143, 7, 143, 7, 15};
  fw_set_colour(kLstListLight);
  fw_polyline(3, light);
  fw_set_colour(kLstListInk);
  fw_polyline(3, dark);
  return 0;
}

int16_t lst_draw_button(int16_t n, int16_t pressed) {
  // Other numbers are ignored. The mixed button is drawn on request whatever the table, since
  // windows sharing this call decide for themselves.
  if (n >= 0 && n < 4) draw_button(n, pressed != 0);
  return 0;
}

int16_t lst_draw_window() {
  lst_draw_area();
  for (int n = 0; n < 3; ++n) draw_button(n, false);
  if (has_mixed_button()) draw_button(3, false);
  // The grid reads the entries, so it is left out while none are allocated.
  if (g_lst_list_state.entries) draw_grid();
  fw_bmp_draw(kBackArrowX, kArrowY, ses_bitmap_path(kUpPicture));
  fw_bmp_draw(kForwardArrowX, kArrowY, ses_bitmap_path(kDownPicture));
  return 0;
}

int16_t lst_write_with_gap(int16_t table, int32_t r, const uint8_t* buffer) {
  const int32_t count = wfc_rcnt(table);
  const auto size = static_cast<size_t>(wfc_rsize(table));
  // r equal to the count is a plain append and needs no gap.
  if (r <= count) {
    wfc_writ(table, r, 1, buffer);
    return 0;
  }
  // The gap plus the record itself: with 5 records and r = 8 the block holds 4 records, for places
  // 5 to 8, and the buffer goes into the last. Nothing here clears the others, so their zeros come
  // from iimalloc.
  const int32_t n = r - count + 1;
  auto* block = static_cast<uint8_t*>(iimalloc(static_cast<size_t>(n) * size));
  if (!block) return -1;
  std::memcpy(block + static_cast<size_t>(n - 1) * size, buffer, size);
  wfc_writ(table, count, n, block);
  iifree(block);
  return 0;
}

int16_t lst_entry_at(const int16_t point[2]) {
  // The frame's pixels would count as a cell of the next column or page, which is not shown.
  if (point[0] < kCellsLeft || point[0] >= kCellsLeft + kColumns * kColumnWidth || point[1] < kCellsBottom ||
      point[1] >= kCellsBottom + kRows * kRowHeight)
    return -1;
  // Pixel rows count upward but entries run downward, hence the subtraction. With first 16, point
  // (140, 100) lies in column 1 and pixel row 6: 16 + 8 + 8 - 6 = 26, the third cell of the second
  // column.
  const int e = g_lst_list_state.first + kRows * ((point[0] - kCellsLeft) / kColumnWidth) + kRows - point[1] / kRowHeight;
  if (!valid_entry(e)) {
    fw_alert();
    return g_lst_list_state.current;
  }
  return static_cast<int16_t>(e);
}

int16_t lst_page(int16_t direction) {
  LstState& s = g_lst_list_state;
  const int16_t x = direction == 1 ? kForwardArrowX : kBackArrowX;
  fw_select_slot(kSlot);
  // Inverting the arrow twice with XOR restores its pixels, so it flashes while the page is drawn
  // without being loaded again.
  const auto invert = [x] {
    fw_set_xor(1);
    fw_set_colour(kArrowXor);
    fw_fill_box(x, kArrowY, kArrowWidth, kArrowHeight);
    fw_set_xor(0);
  };
  invert();
  const int16_t before = s.first;
  // Moves on only if the new first entry exists: with capacity 48 the pages start at 0, 16 and 32.
  // Steps of 16 both ways keep first a multiple of 16, so paging back never goes below 0. The
  // current entry does not move.
  if (direction == 1 && s.first + kPage < s.capacity) s.first = static_cast<int16_t>(s.first + kPage);
  if (direction == 0 && s.first != 0) s.first = static_cast<int16_t>(s.first - kPage);
  if (s.first != before) draw_grid();
  invert();
  return 0;
}

int16_t lst_click(FwEvent* event) {
  const FwEvent& ev = *event;
  switch (ev.code) {
    case ev_key:
      if (ev.key == fw_key::del) lst_edit_entry(action::del);
      break;
    case ev_left_down: {
      // The list area is tested first, then the buttons, then the arrows; a click in the area ends
      // here even if it met no cell.
      if (in_list_area(ev)) {
        const int16_t point[2] = {ev.x, ev.y};
        select_at(point);
        break;
      }
      if (ev.y >= kButtonY && ev.y <= kButtonTop) {
        const int buttons = has_mixed_button() ? 4 : 3;
        int pressed = -1;
        // Both edges of a button count and the search stops at the first hit, so x = 180, shared
        // by the first two buttons, belongs to the first.
        for (int n = 0; n < buttons && pressed < 0; ++n)
          if (ev.x >= kButtons[n].x && ev.x <= kButtons[n].x + kButtonWidth) pressed = n;
        // The mixed structure is not an entry action; lst_edit_entry accepts only 0 to 2.
        if (pressed == 3) {
          mixed_structure();
          break;
        }
        if (pressed >= 0) {
          lst_edit_entry(static_cast<int16_t>(pressed));
          break;
        }
      }
      // Only the arrows can answer at this point, since clicks in the list area have already been
      // handled above.
      double_click(ev);
      break;
    }
    case ev_double_click:
      double_click(ev);
      break;
    default:
      break;
  }
  return 0;
}

// The common way in for buttons, the delete key and double clicks. Without a valid current entry
// or a record buffer it does nothing, so the three actions may rely on both.
int16_t lst_edit_entry(int16_t act) {
  LstState& s = g_lst_list_state;
  if (act < action::input || act > action::copy || !valid_entry(s.current) || !s.record) return 0;
  const int16_t r = s.entries[s.current].record;
  draw_button(act, true);
  switch (act) {
    case action::input: input_entry(r); break;
    case action::del: delete_entry(r); break;
    default: copy_entry(r); break;
  }
  // The window may have been closed while the entry was being edited; its button is then not
  // drawn.
  if (fw_slot_open(kSlot)) draw_button(act, false);
  return 0;
}

int16_t lst_in_use_check(int16_t entry) {
  // The plan stores list numbers from 1, while entries count from 0: entry 4 is looked for as 5.
  const int32_t r = entry + 1;
  const ScrEditMode& mode = scr_edit_mode();
  bool used = false;
  // The mode code tells which part of the plan can refer to the open list. In a mode not named
  // here nothing is scanned and the entry counts as not in use.
  switch (mode.mode_code) {
    case 20:
    case 21:
    case 30:
    case 58:
    case 60:
      used = lst_use_segments(r, mode.member_bit, mode.required_bits, mode.value_word);
      break;
    case 22:
      used = lst_use_slabs(r);
      break;
    case 23:
      // Beam lists are also referred to by word 2 of the segments flagged 0x4, besides the nodes
      // and panels lst_use_beams covers.
      used = lst_use_beams(r) || lst_use_segments(r, 0x4, 0, 2);
      break;
    case 26:
      used = lst_use_loads(r);
      break;
    case 35:
      used = lst_use_cantilever_specials(r);
      break;
    default:
      break;
  }
  if (!used) return 0;
  fw_notify(kInUse);
  return 1;
}

// Works on the record in place. Direction 0 must be undone by 1 before the record is written, as
// input_entry does; two calls in the same direction would scale twice.
void lst_scale_master_values(int16_t table, uint8_t* record, int32_t record_size, int16_t direction) {
  if (table == F_MCONC) {
    for (int offset = 12; offset <= 56; offset += 4) {
      // A field that would reach past the record's end is skipped, so a short record is converted
      // as far as it goes.
      if (offset == 16 || offset + 4 > record_size) continue;  // +16 is kept as stored
      float v;
      std::memcpy(&v, record + offset, sizeof v);
      v = direction == 0 ? v / 100.0f : v * 100.0f;
      std::memcpy(record + offset, &v, sizeof v);
    }
  } else if (table == F_MTETSU) {
    // Five whole-number words at bytes 12 to 28, unlike the floats above; 29500 becomes 295 for
    // the form.
    for (int offset = 12; offset <= 28 && offset + 4 <= record_size; offset += 4) {
      int32_t v;
      std::memcpy(&v, record + offset, sizeof v);
      // Multiplying back wraps like the stored word would rather than overflowing.
      v = direction == 0 ? v / 100 : static_cast<int32_t>(static_cast<uint32_t>(v) * 100u);
      std::memcpy(record + offset, &v, sizeof v);
    }
  }
}

int16_t lst_read_chooser(int16_t mode, const char* name, uint8_t* record, int32_t record_size) {
  Chooser& c = g_chooser;
  c = Chooser{};
  c.record = record;
  const char* path = ses_ws_path(name);
  // Built before the file is opened, so a missing and a malformed file are reported with the same
  // text.
  const std::string error = std::string(path) + " error";
  LineReader reader{plat::file_open(path, "r"), {}};
  if (!reader.file) {
    ses_report_error(error.c_str());
    return -1;
  }
  int8_t initial = 0;
  bool has_initial = false;
  const bool read = parse_chooser(reader, mode, record_size, &initial, &has_initial);
  // Closed before the result is examined, so neither outcome leaves the file open.
  std::fclose(reader.file);
  if (!read) {
    ses_report_error(error.c_str());
    return -1;
  }
  // Written only once the whole file has been accepted; a malformed one leaves the caller's record
  // as it was.
  if (has_initial) record[c.selector] = static_cast<uint8_t>(initial);
  return 0;
}

// Runs its own event loop until Escape, a right click, a close event or a click in another window
// ends it. The forms it opens edit the caller's record directly, so 0 says only that the chooser
// was shown, not that anything changed.
int16_t lst_choose(int16_t mode, const char* name, uint8_t* record, int32_t record_size) {
  if (lst_read_chooser(mode, name, record, record_size) != 0) return -1;
  const Chooser& c = g_chooser;
  fw_open_window(kLstChooserSlot, 32, 32, static_cast<int16_t>(c.width * 8), static_cast<int16_t>(c.height * kLstListCell),
                 kLstListWindowKind, kChooserTitle);
  scr_set_window_hook(kLstChooserSlot, lst_draw_chooser);
  fw_select_slot(kLstChooserSlot);
  lst_draw_chooser();

  SesState& st = ses_state();
  FwEvent& ev = st.event;
  bool first = true, done = false, again = false;
  while (!done) {
    if (!again) fw_wait_event(&ev);
    again = false;
    if (first) {
      first = false;
      // ev refers to st.event, so after the form returns the switch below acts on whatever event
      // is held there by then, not necessarily on the one waited for.
      open_choice_form(mode, record_size);
    }
    // Remembered before the switch so that a flag raised during it can be told from an older one.
    // If a form opened there ends on a click in another window, the flag goes from 0 to 1, the
    // loop skips waiting, and the same click then closes the chooser.
    const int16_t redispatch_before = st.redispatch;
    switch (ev.code) {
      case ev_key:
        if (ev.key == fw_key::escape) {
          fw_drop_key_char();  // its character would end the window below as well
          done = true;
        }
        break;
      case ev_left_down:
        if (ev.slot != kLstChooserSlot) {
          // Leaves the click in st.event with the flag set, so that the caller's event handling
          // can take it up.
          st.redispatch = 1;
          done = true;
          break;
        }
        if (const int i = choice_at(ev.x, ev.y); i >= 0) {
          // The selector byte is changed before the redraw and the form, because both find the
          // choice through it.
          record[c.selector] = static_cast<uint8_t>(c.choices[i].value);
          if (scr_edit_mode().mode_code != 0) scr_mark_current_change();
          lst_draw_chooser();
          open_choice_form(mode, record_size);
        }
        break;
      case ev_right_down:
      case ev_close:
        done = true;
        break;
      case ev_paint:
        // Slot 7 is the chooser itself, redrawn through its hook; its slot is selected again
        // afterwards because the other windows may have changed the selection.
        for (int16_t n = 0; n <= 7; ++n) scr_redraw_window(n);
        fw_select_slot(kLstChooserSlot);
        break;
      default:
        break;
    }
    // A form handed a click of another window back: that click is taken again at once.
    again = !done && st.redispatch && !redispatch_before;
  }
  // Removed before the window closes, since the hook reads the caller's record, which may not
  // outlive this call.
  scr_set_window_hook(kLstChooserSlot, nullptr);
  fw_close_window(kLstChooserSlot);
  return 0;
}

int16_t lst_close() {
  // The hooks go first because they use the buffers freed below.
  scr_set_window_hook(kSlot, nullptr);
  scr_set_list_click_hook(kSlot, nullptr);
  ScrEditMode& mode = scr_edit_mode();
  mode.member_draw = nullptr;
  free_buffers();
  mode.pick_kind = 0;
  mode.current_value = 0;
  fw_close_window(kSlot);
  wvp_free_panel();
  return 0;
}
