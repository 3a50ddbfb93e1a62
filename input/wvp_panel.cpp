// Parameter panels: the reader of panel definitions, the items' values, the drawing of the
// panel in slot 4 and its clicks (number cells edited in place, choices, list scrolling and
// the editing of a list's record in its form).
#include "input/wvp_panel.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "common/framework/fw_bitmap.h"
#include "common/framework/fw_boxes.h"
#include "common/framework/fw_draw.h"
#include "common/framework/fw_memory.h"
#include "common/framework/fw_slots.h"
#include "common/framework/fw_text.h"
#include "common/platform/files.h"
#include "common/platform/text.h"
#include "common/storage/wfc_tables.h"
#include "input/ifm_form.h"
#include "input/lin_field.h"
#include "input/lst_list.h"
#include "input/scr_screen.h"
#include "input/ses_main.h"
#include "input/ses_state.h"
#include "input/wvp_tokens.h"

namespace {

constexpr int16_t kWvpPanelSlot = kFwListSlot;
constexpr int16_t kWvpPanelWindowKind = 5;
constexpr char kWvpPanelTitle[] = "Set Parameter";
constexpr int16_t kWvpPanelFace = 46;
constexpr int16_t kLabelInk = 4, kLabelFace = 21;
constexpr int16_t kValueInk = 21, kValueFace = 4;
constexpr int16_t kChoiceInk = 1, kWvpPanelChoiceFace = 38;
// A full redraw shows the chosen entry in ink 0. A click repaints just the picked entry in ink 19,
// which lasts until the next full redraw.
constexpr int16_t kWvpPanelChosenInk = 0, kChosenFace = 15, kPickedInk = 19;
constexpr int16_t kWvpPanelFieldInk = 1, kWvpPanelFieldFace = 0;
constexpr int16_t kFrameChosen = 10, kFrameOther = 0;
// Height in pixels of one character row. rows_of divides the panel height by it to find how many
// list rows fit.
constexpr int16_t kWvpPanelCell = 16;
constexpr int kWvpPanelLine = 256;
constexpr int kSizeComma = 20;  // the size line's comma lies within its first 20 characters
constexpr int kName = kWfcListName;
// A row's text is 15 characters (bar, 3 digits, bar, 9 name characters, bar) and starts 2 columns
// right of the item, so the last column a click may hit is x + 16.
constexpr int16_t kListColumns = 16;

constexpr char kOpenError[] = "wv_file Open Error";

// The one panel in memory. Opening another frees this one first, and pointers such as
// WvListRef::list point into it, so they end with the panel.
WvpState g_wvp_panel_state;

struct WvpPanelReader {
  FILE* file;
  char line[kWvpPanelLine];
  bool next() {
    // fgets keeps the line end and splits a line longer than the buffer, in which case the rest
    // would be read as the next line. Definitions therefore have to keep to 255 characters a line.
    do {
      if (!std::fgets(line, sizeof line, file)) return false;
    } while (line[0] == ':');
    return true;
  }
};

// Why a read stopped: the report to give.
enum class WvpPanelStop { none, malformed, kind, memory };

// A default Failure means success. The readers preset stop to malformed, so that every early
// return already carries the right result. The report text is filled only for stops that do not
// use the general open error.
struct Failure {
  WvpPanelStop stop = WvpPanelStop::none;
  std::string report;
};

// Ties a table to the form that edits its records and to the record size handed to that form. A
// table missing here can still be listed and chosen from, but a double click on it edits nothing.
struct ListForm {
  int16_t table;
  const char* form;
  int16_t size;
};
constexpr ListForm kListForms[] = {
    {F_WLIST, "wlist", 56}, {F_GLIST, "glist", 60},  {F_SLIST, "slist", 88},  {F_GR_PRS, "gr_prs", 48},
    {F_JIS_K, "jis_k", 108}, {F_KLIST, "klist", 256}, {F_MCONC, "mconc", 92}, {F_MLWLL, "mlwll", 64},
    {F_SL_GO, "sl_go", 40}, {F_SNOWS, "snows", 56},  {F_WKIBO, "wkibo", 76},
};

// A number cut toward zero into 32 bits, the ends of the range for numbers beyond it.
int32_t cut32(double v) {
  // NaN is the one number unequal to itself and gives 0. The ends are tested before the cast
  // because casting a double beyond the range is undefined. So 2345.9 gives 2345 and 3e9 gives
  // 2147483647.
  if (!(v == v)) return 0;
  if (v >= 2147483647.0) return INT32_MAX;
  if (v <= -2147483648.0) return INT32_MIN;
  return static_cast<int32_t>(v);
}

// This and the three accessors below cast without a check. The caller must have tested the item's
// kind first, as block holds a different struct for each kind.
WvCell& wvp_panel_cell_of(const WvItem& it) { return *static_cast<WvCell*>(it.block); }
WvChoiceSet& choices_of(const WvItem& it) { return *static_cast<WvChoiceSet*>(it.block); }
WvPictureSet& pictures_of(const WvItem& it) { return *static_cast<WvPictureSet*>(it.block); }
WvListRef& list_of(const WvItem& it) { return *static_cast<WvListRef*>(it.block); }

bool read_int16(const char* line, int* pos, int16_t* out) {
  int32_t v = 0;
  // A number outside 16 bits counts as a read failure rather than being cut, and out then keeps
  // its old value.
  if (!wvp_read_integer(line, pos, &v) || v < INT16_MIN || v > INT16_MAX) return false;
  *out = static_cast<int16_t>(v);
  return true;
}

bool wvp_read_cell(WvpPanelReader& r, WvCell& c) {
  if (!r.next()) return false;
  char type = 0;
  // The type letter comes first, and pos is left just behind it for the numbers that follow on the
  // same line.
  int pos = wvp_char_token_after(r.line, &type);
  if (type != 'f' && type != 'l' && type != 's') return false;
  c.type = type;
  if (!wvp_read_number(r.line, &pos, &c.max) || !wvp_read_number(r.line, &pos, &c.min) ||
      !wvp_read_number(r.line, &pos, &c.default_value) || !read_int16(r.line, &pos, &c.width))
    return false;
  // click_cell sizes its edit buffer from kWvpMaxWidth, so a wider cell must not get past this
  // point.
  if (c.width < 0 || c.width > kWvpMaxWidth) return false;
  // Only an f cell has a decimals field on its line. The other types keep 0.
  c.decimals = 0;
  if (type == 'f' && (!read_int16(r.line, &pos, &c.decimals) || c.decimals < 0 || c.decimals > kWvpMaxDecimals))
    return false;
  return true;
}

bool read_count(WvpPanelReader& r, int16_t* count) {
  int pos = 0;
  // The upper bound keeps the loops of both choice readers inside their fixed arrays. A count of 0
  // is accepted, and wvp_init_values then gives the item the value 0.
  return r.next() && read_int16(r.line, &pos, count) && *count >= 0 && *count <= kWvpChoices;
}

bool wvp_read_choices(WvpPanelReader& r, WvChoiceSet& set) {
  if (!read_count(r, &set.count)) return false;
  for (int i = 0; i < set.count; ++i) {
    WvChoice& c = set.choices[i];
    int pos = 0;
    if (!r.next() || !wvp_read_quoted(r.line, &pos, c.text, kWvpChoiceText) || !read_int16(r.line, &pos, &c.x) ||
        !read_int16(r.line, &pos, &c.y) || !read_int16(r.line, &pos, &c.value))
      return false;
  }
  set.chosen = 0;
  return true;
}

bool wvp_read_pictures(WvpPanelReader& r, WvPictureSet& set) {
  if (!read_count(r, &set.count)) return false;
  for (int i = 0; i < set.count; ++i) {
    WvPictureChoice& c = set.choices[i];
    int pos = 0;
    if (!r.next() || !wvp_read_quoted(r.line, &pos, c.name, kWvpChoiceText) || !read_int16(r.line, &pos, &c.x) ||
        !read_int16(r.line, &pos, &c.y) || !read_int16(r.line, &pos, &c.value))
      return false;
  }
  set.chosen = 0;
  return true;
}

bool wvp_read_list(WvpPanelReader& r, WvListRef& ref) {
  char name[kWvpPanelLine];
  int pos = 0;
  if (!r.next() || !wvp_read_quoted(r.line, &pos, name, sizeof name)) return false;
  // The definition names the table by text. A name that has no table number makes the whole
  // definition malformed.
  const int id = wfc_ftn(name);
  if (id < 0) return false;
  ref.table = static_cast<int16_t>(id);
  ref.first = 0;
  return true;
}

// The next list of the panel filled with the names of table. Null when the panel has all
// its lists or memory fails (then reported).
WvList* wvp_load_list_names(int16_t table, Failure& f) {
  WvpState& s = g_wvp_panel_state;
  // The bound counts distinct tables rather than list items, because wvp_panel_read_item calls
  // this only when no earlier item lists the same table.
  if (s.list_count >= kWvpLists) {
    f.stop = WvpPanelStop::malformed;
    return nullptr;
  }
  WvList& l = s.lists[s.list_count];
  l = WvList{};
  l.table = table;
  const int32_t count = wfc_rcnt(table);
  // The capacity comes from the table's hint, limited to 0 to 32767, and not from its record
  // count. Entries between count and capacity are the empty rows in which a double click can
  // create a record.
  const int32_t hint = wfc_slot(table)->hint;
  l.capacity = static_cast<int16_t>(hint < 0 ? 0 : (hint > INT16_MAX ? INT16_MAX : hint));
  l.count = static_cast<int16_t>(count > INT16_MAX ? INT16_MAX : count);
  // At least one entry is requested, so a capacity of 0 does not ask for an empty block and a null
  // result can only mean that memory failed.
  l.names = static_cast<char*>(iimalloc(static_cast<size_t>(kName) * static_cast<size_t>(l.capacity > 0 ? l.capacity : 1)));
  if (!l.names) {
    f.stop = WvpPanelStop::memory;
    f.report = "v_fbuf malloc error";
    return nullptr;
  }
  wfc_names(table, l.names, l.capacity);
  const char* form = nullptr;
  l.record_size = wvp_list_form(table, &form);
  std::snprintf(l.form, sizeof l.form, "%s", form ? form : "");
  // Raised only once the names block exists, so wvp_free_panel does not count a list whose
  // allocation failed.
  ++s.list_count;
  return &l;
}

bool read_picture_line(const char* line) {
  WvpState& s = g_wvp_panel_state;
  if (s.picture_count >= kWvpPictures) return false;
  WvPicture& p = s.pictures[s.picture_count];
  // Reading starts at 1 to step over the '!' that marks the line.
  int pos = 1;
  if (!read_int16(line, &pos, &p.x) || !read_int16(line, &pos, &p.y) ||
      !wvp_read_quoted(line, &pos, p.name, kWvpPictureName))
    return false;
  ++s.picture_count;
  return true;
}

size_t block_size(int16_t kind) {
  switch (kind) {
    case wvp_kind::cell: return sizeof(WvCell);
    case wvp_kind::text_choice: return sizeof(WvChoiceSet);
    case wvp_kind::picture_choice: return sizeof(WvPictureSet);
    default: return sizeof(WvListRef);
  }
}

Failure wvp_panel_read_item(WvpPanelReader& r, int16_t index) {
  WvpState& s = g_wvp_panel_state;
  WvItem& it = s.items[index];
  Failure f;
  // From here every plain return f reports a malformed definition. The kind and memory cases
  // overwrite the stop and add their own text.
  f.stop = WvpPanelStop::malformed;
  // Picture lines and comments before the item line.
  for (;;) {
    if (!r.next()) return f;
    if (r.line[0] != '!') break;
    if (!read_picture_line(r.line)) return f;
  }
  if (r.line[0] != '"') return f;
  int pos = 0;
  if (!wvp_read_quoted(r.line, &pos, it.label, kWvpLabel) || !read_int16(r.line, &pos, &it.x) ||
      !read_int16(r.line, &pos, &it.y) || !read_int16(r.line, &pos, &it.kind))
    return f;
  // This check has to precede the allocation and the switch below, as both treat any kind other
  // than 1, 2 and 3 as a list.
  if (it.kind < wvp_kind::cell || it.kind > wvp_kind::list) {
    f.stop = WvpPanelStop::kind;
    f.report = "invld no error";
    return f;
  }
  it.block = iimalloc(block_size(it.kind));
  if (!it.block) {
    f.stop = WvpPanelStop::memory;
    f.report = plat::sformat("invld no%d [%d] malloc error", it.kind, index);
    return f;
  }
  bool read = false;
  switch (it.kind) {
    case wvp_kind::cell: read = wvp_read_cell(r, wvp_panel_cell_of(it)); break;
    case wvp_kind::text_choice: read = wvp_read_choices(r, choices_of(it)); break;
    case wvp_kind::picture_choice: read = wvp_read_pictures(r, pictures_of(it)); break;
    default: read = wvp_read_list(r, list_of(it)); break;
  }
  if (!read) return f;
  if (it.kind == wvp_kind::list) {
    WvListRef& ref = list_of(it);
    // Looks back through the earlier items for a list on the same table and borrows its names. A
    // record edited through one item thus changes the names that the other shows at its next
    // redraw.
    for (int16_t k = static_cast<int16_t>(index - 1); k >= 0 && !ref.list; --k)
      if (s.items[k].kind == wvp_kind::list && list_of(s.items[k]).table == ref.table) ref.list = list_of(s.items[k]).list;
    if (!ref.list) {
      Failure lf;
      ref.list = wvp_load_list_names(ref.table, lf);
      // Only a memory failure passes on its own report. Running out of list places is reported as
      // a malformed definition.
      if (!ref.list) return lf.stop == WvpPanelStop::memory ? lf : f;
    }
  }
  return Failure{};
}

// The size line: width and height around a comma in the first 20 characters, 0 giving the
// default; without such a comma the default size.
void read_size(const char* line) {
  WvpState& s = g_wvp_panel_state;
  s.width = kWvpDefaultWidth;
  s.height = kWvpDefaultHeight;
  const char* comma = nullptr;
  // Only the first comma counts. "640,0" gives a width of 640 and the default height of 176,
  // because a number that is 0, negative or above 32767 leaves the default standing.
  for (int i = 0; i < kSizeComma && line[i]; ++i)
    if (line[i] == ',') {
      comma = line + i;
      break;
    }
  if (!comma) return;
  const long w = std::strtol(line, nullptr, 10);
  const long h = std::strtol(comma + 1, nullptr, 10);
  if (w > 0 && w <= INT16_MAX) s.width = static_cast<int16_t>(w);
  if (h > 0 && h <= INT16_MAX) s.height = static_cast<int16_t>(h);
}

Failure read_panel(WvpPanelReader& r) {
  WvpState& s = g_wvp_panel_state;
  Failure f;
  f.stop = WvpPanelStop::malformed;
  int32_t count = 0;
  int pos = 0;
  // The upper limit also lets the 16-bit index of the item loop reach count without overflowing.
  if (!r.next() || !wvp_read_integer(r.line, &pos, &count) || count < 0 || count > INT16_MAX) return f;
  if (!r.next()) return f;
  read_size(r.line);
  // Room for one item is taken even when count is 0. A non-null items pointer is what marks a
  // panel as open, so an empty panel still gets drawn.
  s.items = static_cast<WvItem*>(iimalloc(sizeof(WvItem) * static_cast<size_t>(count > 0 ? count : 1)));
  if (!s.items) {
    f.stop = WvpPanelStop::memory;
    f.report = "wvatm malloc error";
    return f;
  }
  for (int16_t i = 0; i < count; ++i) {
    // Raised before the item is read, so that when reading stops halfway wvp_free_panel also
    // releases the block this item had already been given.
    s.item_count = static_cast<int16_t>(i + 1);
    Failure item = wvp_panel_read_item(r, i);
    if (item.stop != WvpPanelStop::none) return item;
  }
  return Failure{};
}

// The rows below the label down to the panel's bottom edge. With a height of 176 and the label on
// row 1 that is 176 / 16 - 1 - 1 = 9. Drawing, paging and hit testing all use this count.
int16_t rows_of(const WvItem& it) { return static_cast<int16_t>(g_wvp_panel_state.height / kWvpPanelCell - it.y - 1); }

std::string row_text(const WvList& l, int e) {
  // The precision stops the print at 9 bytes, because a name that fills its entry has no
  // terminator. Both bounds are needed since count may exceed the capacity that names was
  // allocated for. Entries are numbered from 1 on screen and from 0 in value.
  if (e < l.count && e < l.capacity) return plat::sformat("|%3d|%*.*s|", e + 1, kName, kName, l.names + static_cast<size_t>(e) * kName);
  return plat::sformat("|%3d|         |", e + 1);
}

void wvp_panel_draw_row(const WvItem& it, int i, int16_t ink, int16_t face) {
  const WvListRef& ref = list_of(it);
  fw_set_colour(ink);
  fw_set_bkcolour(face);
  fw_cell_text(static_cast<int16_t>(it.x + 2), static_cast<int16_t>(it.y + 1 + i), row_text(*ref.list, ref.first + i).c_str());
}

void wvp_draw_list(const WvItem& it) {
  const WvListRef& ref = list_of(it);
  const int16_t rows = rows_of(it);
  for (int i = 0; i < rows; ++i) {
    const bool chosen = ref.first + i == it.value;
    wvp_panel_draw_row(it, i, chosen ? kWvpPanelChosenInk : kChoiceInk, chosen ? kChosenFace : kWvpPanelChoiceFace);
  }
}

void draw_value(int16_t item) {
  const WvItem& it = g_wvp_panel_state.items[item];
  std::string text;
  wvp_convert_value(0, item, text);
  fw_set_colour(kValueInk);
  fw_set_bkcolour(kValueFace);
  // The value starts right behind the label, whose byte count serves as its column count.
  // click_cell and wvp_click use the same sum, so the three have to change together.
  fw_cell_text(static_cast<int16_t>(it.x + std::strlen(it.label)), it.y, text.c_str());
}

void draw_choice(const WvChoice& c, int16_t ink, int16_t face) {
  fw_set_colour(ink);
  fw_set_bkcolour(face);
  fw_cell_text(c.x, c.y, c.text);
}

void draw_picture(WvPictureChoice& c, int16_t frame) {
  fw_set_colour(frame);
  // Drawing reports the bitmap's size through this array. It is kept in the choice because
  // wvp_click needs it to tell whether a click fell on the picture.
  int16_t size[2] = {c.width, c.height};
  if (fw_bmp_draw_framed(c.x, c.y, ses_bitmap_path(c.name), size, 1) == 0) {
    c.width = size[0];
    c.height = size[1];
  }
}

void draw_item(int16_t item) {
  WvItem& it = g_wvp_panel_state.items[item];
  fw_set_colour(kLabelInk);
  fw_set_bkcolour(kLabelFace);
  fw_cell_text(it.x, it.y, it.label);
  switch (it.kind) {
    case wvp_kind::cell:
      draw_value(item);
      break;
    case wvp_kind::text_choice: {
      WvChoiceSet& set = choices_of(it);
      for (int16_t i = 0; i < set.count; ++i) {
        // The chosen entry is found again from the item's value at each full draw. If two choices
        // carry the same value both are shown as chosen, and the later one becomes set.chosen.
        const bool chosen = set.choices[i].value == it.value;
        if (chosen) set.chosen = i;
        draw_choice(set.choices[i], chosen ? kWvpPanelChosenInk : kChoiceInk, chosen ? kChosenFace : kWvpPanelChoiceFace);
      }
      break;
    }
    case wvp_kind::picture_choice: {
      WvPictureSet& set = pictures_of(it);
      for (int16_t i = 0; i < set.count; ++i) {
        const bool chosen = set.choices[i].value == it.value;
        if (chosen) set.chosen = i;
        draw_picture(set.choices[i], chosen ? kFrameChosen : kFrameOther);
      }
      break;
    }
    default: {
      wvp_draw_list(it);
      // The marker column keeps the colours of the last row drawn.
      const int16_t rows = rows_of(it);
      for (int16_t j = 1; j <= rows; ++j) {
        // With 9 rows, rows 1 and 2 get the up arrow, rows 8 and 9 the down arrow, and blanks
        // clear the rest.
        const char* marker = j <= 2 ? "↑" : (j >= rows - 1 ? "↓" : "  ");
        fw_cell_text(it.x, static_cast<int16_t>(it.y + j), marker);
      }
      break;
    }
  }
}

// Edits the record of a list item's value in the list's form, as stored.
int16_t edit_list_record(WvItem& it) {
  WvList& l = *list_of(it).list;
  const int32_t e = it.value;
  const int32_t stored = wfc_rsize(l.table);
  // The same buffer serves the form and the table calls, so it takes the larger of the two record
  // sizes.
  const int32_t size = l.record_size > stored ? l.record_size : stored;
  auto* buffer = static_cast<uint8_t*>(iimalloc(static_cast<size_t>(size > 0 ? size : 1)));
  if (!buffer) {
    ses_report_error("data malloc error");
    return -1;
  }
  char* name = l.names + static_cast<size_t>(e) * kName;
  int16_t result = 0;
  // An empty name marks an entry without a record. The form then starts a new one, and the write
  // goes through lst_write_with_gap because e may lie beyond the last record.
  if (name[0] == 0) {
    if (ifm_open_form(0, l.form, buffer, l.record_size) == kIfmAbandoned) {
      // Escape before the new list was named makes no list.
      iifree(buffer);
      fw_select_slot(kWvpPanelSlot);
      wvp_draw_list(it);
      return 0;
    }
    if (lst_write_with_gap(l.table, e, buffer) != 0) {
      ses_report_error("rdata malloc error");
      result = -1;
    }
    // The count is read again from the table, since row_text leaves the name blank for entries at
    // or past count.
    const int32_t count = wfc_rcnt(l.table);
    l.count = static_cast<int16_t>(count > INT16_MAX ? INT16_MAX : count);
  } else {
    wfc_read(l.table, e, 1, buffer);
    ifm_open_form(kIfmNamedRecord, l.form, buffer, l.record_size);
    wfc_writ(l.table, e, 1, buffer);
  }
  // A record begins with its name, so its first 9 bytes refresh the shown entry. After a failed
  // write the entry stays as it was.
  if (result == 0) std::memcpy(name, buffer, kName);
  iifree(buffer);
  // The form had the screen in between, so the panel's slot is selected again before the list is
  // redrawn.
  fw_select_slot(kWvpPanelSlot);
  wvp_draw_list(it);
  return result;
}

// A click on a list item's rows or markers; -1 on an allocation failure, else 0.
int16_t wvp_panel_click_list(WvItem& it, const int16_t cell[2], bool double_click) {
  WvListRef& ref = list_of(it);
  const WvList& l = *ref.list;
  const int16_t rows = rows_of(it);
  const int16_t cx = cell[0], cy = cell[1];
  if (cx < it.x || cx > it.x + kListColumns || cy < it.y + 1 || cy > it.y + rows) return 0;
  // The two marker columns page the list. With 9 rows, 9 / 2 is 4, so a click on rows 1 to 4 goes
  // back a page and one on rows 5 to 9 goes forward.
  if (cx <= it.x + 1) {
    int32_t first = ref.first;
    if (cy > it.y + rows / 2) {
      first = first + rows < l.capacity ? first + rows : l.capacity - rows - 1;
    } else {
      first = first < rows ? 0 : first - rows;
    }
    ref.first = static_cast<int16_t>(first < 0 ? 0 : first);  // a list shorter than its rows
    wvp_draw_list(it);
    return 0;
  }
  // With the label on row 1 and first at 10, a click on row 4 gives 4 - 1 - 1 + 10 = 12, the entry
  // numbered 13 on screen. Entries past the last record can be chosen too, up to the capacity.
  const int32_t e = cy - it.y - 1 + ref.first;
  if (e < 0 || e >= l.capacity) return 0;
  const int32_t old_row = it.value - ref.first;
  // The old row is repainted only if it is in view, as paging may have moved it out since it was
  // chosen.
  if (old_row >= 0 && old_row < rows) wvp_panel_draw_row(it, old_row, kChoiceInk, kWvpPanelChoiceFace);
  it.value = e;
  wvp_panel_draw_row(it, static_cast<int>(e - ref.first), kPickedInk, kChosenFace);
  // A table that no form edits: the row is chosen and nothing is edited.
  if (!double_click || l.record_size == 0) return 0;
  return edit_list_record(it);
}

int16_t click_cell(int16_t item, FwEvent* event) {
  WvItem& it = g_wvp_panel_state.items[item];
  const WvCell& c = wvp_panel_cell_of(it);
  fw_select_slot(kWvpPanelSlot);
  std::string shown;
  wvp_convert_value(0, item, shown);
  // The text can be longer than the cell's width, because the width is only a minimum when
  // printing. The buffer therefore holds the shown text plus the widest cell, and its zero fill
  // ends the string.
  std::vector<char> text(shown.size() + kWvpMaxWidth + 2, '\0');
  std::memcpy(text.data(), shown.data(), shown.size());
  const int16_t result = lin_edit_field(static_cast<int16_t>(it.x + std::strlen(it.label)), it.y, text.data(), c.width,
                                        kWvpPanelFieldInk, kWvpPanelFieldFace, event);
  // A mouse press that ended the edit belongs to something else on the screen, so it is flagged
  // for another dispatch.
  if (result == ev_left_down || result == ev_right_down) ses_state().redispatch = 1;
  std::string typed(text.data());
  // Text left unchanged brings no refusal, so a cell whose current value lies outside its limits
  // can be entered and left without a message box.
  const std::string refusal = typed != shown ? wvp_refusal(item, typed) : std::string();
  wvp_convert_value(1, item, typed);
  fw_select_slot(kWvpPanelSlot);
  draw_value(item);
  if (!refusal.empty()) {  // the old value stands again; the box says what the cell takes
    fw_notify(refusal.c_str());
    fw_select_slot(kWvpPanelSlot);
  }
  return 1;
}

}  // namespace

WvpState& wvp_state() { return g_wvp_panel_state; }

int16_t wvp_list_form(int16_t table, const char** form) {
  for (const ListForm& f : kListForms) {
    if (f.table != table) continue;
    *form = f.form;
    return f.size;
  }
  *form = nullptr;
  return 0;
}

void wvp_free_panel() {
  WvpState& s = g_wvp_panel_state;
  // Names are freed through the panel's own lists and not through the items, since several items
  // may point to one list and would free it twice.
  for (int i = 0; i < s.list_count; ++i) iifree(s.lists[i].names);
  if (s.items)
    for (int i = 0; i < s.item_count; ++i) iifree(s.items[i].block);
  iifree(s.items);
  // Resetting the state leaves a null items pointer and zero counts, so a second call frees no
  // list or item block again.
  s = WvpState{};
}

int16_t wvp_open_panel(const char* name) {
  wvp_free_panel();
  WvpPanelReader r{plat::file_open(ses_wv_path(name), "r"), {}};
  if (!r.file) {
    ses_report_error(kOpenError);
    return -1;
  }
  const Failure f = read_panel(r);
  std::fclose(r.file);
  // Whatever was read before the stop is released here, and no window has been opened yet at this
  // point.
  if (f.stop != WvpPanelStop::none) {
    wvp_free_panel();
    ses_report_error(f.stop == WvpPanelStop::malformed ? kOpenError : f.report.c_str());
    return -1;
  }
  const ScrLayout& layout = ses_state().layout;
  fw_open_window(kWvpPanelSlot, static_cast<int16_t>(layout.list_x), static_cast<int16_t>(layout.list_y), g_wvp_panel_state.width,
                 g_wvp_panel_state.height, kWvpPanelWindowKind, kWvpPanelTitle);
  fw_select_slot(kWvpPanelSlot);
  scr_set_window_hook(kWvpPanelSlot, wvp_draw_cells);
  scr_set_list_click_hook(kWvpPanelSlot, wvp_click);
  // Values must be set before the first draw, because draw_item picks the chosen entries by
  // comparing with them.
  wvp_init_values();
  wvp_draw_cells();
  return 0;
}

int16_t wvp_init_values() {
  WvpState& s = g_wvp_panel_state;
  for (int i = 0; i < s.item_count; ++i) {
    WvItem& it = s.items[i];
    switch (it.kind) {
      case wvp_kind::cell: {
        const WvCell& c = wvp_panel_cell_of(it);
        // An f value is kept in thousandths, the added half rounding it: a default of 2.345
        // becomes 2345. A default is not checked against the limits.
        it.value = c.type == 'f' ? cut32(c.default_value * 1000 + 0.5) : cut32(c.default_value);
        break;
      }
      case wvp_kind::text_choice:
        it.value = choices_of(it).count > 0 ? choices_of(it).choices[0].value : 0;
        break;
      case wvp_kind::picture_choice:
        it.value = pictures_of(it).count > 0 ? pictures_of(it).choices[0].value : 0;
        break;
      default:
        it.value = 0;
        break;
    }
  }
  return 0;
}

namespace {

// The typed text of a cell as its value would be taken: f the number, l the integer cut to 32
// bits, s the integer cut to 16 bits; and whether it lies within the cell's limits (cut as the
// value is).
bool wvp_panel_within_limits(const WvCell& c, const std::string& text) {
  switch (c.type) {
    case 'f': {
      // Text without a number reads as 0, so an emptied field is taken as 0 wherever 0 lies within
      // the limits.
      const double x = std::strtod(text.c_str(), nullptr);
      return c.min <= x && x <= c.max;
    }
    case 'l': {
      const auto v = static_cast<int32_t>(static_cast<uint32_t>(std::strtoll(text.c_str(), nullptr, 10)));
      return cut32(c.min) <= v && v <= cut32(c.max);
    }
    default: {
      // Only the low 16 bits count: 65541 is tested as 5, which is also what wvp_convert_value
      // stores. Both places have to cut in the same way, or a value could be stored that was never
      // tested.
      const auto v = static_cast<int16_t>(static_cast<uint16_t>(std::strtoll(text.c_str(), nullptr, 10)));
      const auto lo = static_cast<int16_t>(static_cast<uint16_t>(cut32(c.min)));
      const auto hi = static_cast<int16_t>(static_cast<uint16_t>(cut32(c.max)));
      return lo <= v && v <= hi;
    }
  }
}

}  // namespace

std::string wvp_refusal(int16_t item, const std::string& text) {
  const WvItem& it = g_wvp_panel_state.items[item];
  const WvCell& c = wvp_panel_cell_of(it);
  if (wvp_panel_within_limits(c, text)) return std::string();
  if (c.min > c.max) return std::string();  // shown only: takes nothing typed, says nothing
  std::string label(it.label);
  while (!label.empty() && label.back() == ' ') label.pop_back();
  // The limits are printed as the cell shows its numbers. An l cell labelled "Fc  " with limits 18
  // and 60 gives "Fc不正", then "18～60で入力して下さい" on the next line.
  const std::string range = c.type == 'f' ? plat::sformat("%.*f～%.*f", static_cast<int>(c.decimals), c.min,
                                                           static_cast<int>(c.decimals), c.max)
                                           : plat::sformat("%ld～%ld", static_cast<long>(cut32(c.min)),
                                                           static_cast<long>(cut32(c.max)));
  return label + "不正\n" + range + "で入力して下さい";
}

int16_t wvp_convert_value(int16_t direction, int16_t item, std::string& text) {
  WvItem& it = g_wvp_panel_state.items[item];
  const WvCell& c = wvp_panel_cell_of(it);
  if (direction == 0) {
    switch (c.type) {
      case 'f':
        // A value of 2500 in a cell 8 wide with 2 decimals prints as 2.50 behind four blanks.
        // Passing through float limits the number to about 7 significant digits.
        text = plat::sformat("%*.*f", c.width, c.decimals, static_cast<double>(static_cast<float>(it.value * 0.001)));
        break;
      case 'l':
        text = plat::sformat("%*ld", c.width, static_cast<long>(it.value));
        break;
      default:
        text = plat::sformat("%*d", c.width, static_cast<int>(static_cast<int16_t>(it.value)));
        break;
    }
    return 0;
  }
  if (!wvp_panel_within_limits(c, text)) return 0;  // the value stays
  switch (c.type) {
    // The added half keeps a product that lands just below a whole number of thousandths from
    // losing one in the cut.
    case 'f': it.value = cut32(std::strtod(text.c_str(), nullptr) * 1000 + 0.5); break;
    case 'l': it.value = static_cast<int32_t>(static_cast<uint32_t>(std::strtoll(text.c_str(), nullptr, 10))); break;
    default:
      it.value = static_cast<int16_t>(static_cast<uint16_t>(std::strtoll(text.c_str(), nullptr, 10)));
      break;
  }
  return 0;
}

int16_t wvp_draw_cells() {
  WvpState& s = g_wvp_panel_state;
  // wvp_free_panel leaves the window hooks installed, so a redraw may still arrive when no panel
  // is open.
  if (!s.items) return 0;
  fw_select_slot(kWvpPanelSlot);
  // The background fill wipes the whole panel, so it has to come first. The items come last and
  // lie over the pictures.
  fw_set_colour(kWvpPanelFace);
  fw_fill_box(0, 0, s.width, s.height);
  for (int i = 0; i < s.picture_count; ++i) fw_bmp_draw(s.pictures[i].x, s.pictures[i].y, ses_bitmap_path(s.pictures[i].name));
  for (int16_t i = 0; i < s.item_count; ++i) draw_item(i);
  return 0;
}

int16_t wvp_click(FwEvent* event) {
  WvpState& s = g_wvp_panel_state;
  if (!s.items || (event->code != ev_left_down && event->code != ev_double_click)) return 0;
  const int16_t point[2] = {event->x, event->y};
  int16_t cell[2];
  fw_pixel_to_cell(kWvpPanelSlot, point, cell);
  const int16_t cx = cell[0], cy = cell[1];
  fw_select_slot(kWvpPanelSlot);
  // Only a number cell or a list failure ends the loop. After a hit on a choice or a list the
  // remaining items are still tested against the same click.
  for (int16_t i = 0; i < s.item_count; ++i) {
    WvItem& it = s.items[i];
    switch (it.kind) {
      case wvp_kind::cell: {
        const int label = static_cast<int>(std::strlen(it.label));
        if (cy == it.y && it.x <= cx && cx <= it.x + label + wvp_panel_cell_of(it).width) return click_cell(i, event);
        break;
      }
      case wvp_kind::text_choice: {
        WvChoiceSet& set = choices_of(it);
        for (int16_t k = 0; k < set.count; ++k) {
          const WvChoice& c = set.choices[k];
          if (cy != c.y || cx < c.x || cx > c.x + static_cast<int>(std::strlen(c.text))) continue;
          // Just the old and the new choice are repainted. This relies on set.chosen matching the
          // screen, which draw_item sees to at each full draw.
          if (set.chosen >= 0 && set.chosen < set.count) draw_choice(set.choices[set.chosen], kChoiceInk, kWvpPanelChoiceFace);
          set.chosen = k;
          it.value = c.value;
          draw_choice(c, kPickedInk, kChosenFace);
          break;
        }
        break;
      }
      case wvp_kind::picture_choice: {
        WvPictureSet& set = pictures_of(it);
        for (int16_t k = 0; k < set.count; ++k) {
          WvPictureChoice& c = set.choices[k];
          const int16_t at[2] = {c.x, static_cast<int16_t>(c.y - 1)};
          int16_t p[2];
          fw_cell_to_pixel(kWvpPanelSlot, at, p);
          // Pictures are hit by pixel. The rectangle reaches from the converted point of the row
          // above back by the picture's height: a point at y 120 and a height of 32 take clicks
          // from y 88 to 120.
          const int px = p[0], py = p[1] - c.height;
          if (event->x < px || event->x > px + c.width || event->y < py || event->y > py + c.height) continue;
          if (set.chosen >= 0 && set.chosen < set.count) draw_picture(set.choices[set.chosen], kFrameOther);
          set.chosen = k;
          it.value = c.value;
          draw_picture(c, kFrameChosen);
          break;
        }
        break;
      }
      default:
        if (wvp_panel_click_list(it, cell, event->code == ev_double_click) < 0) return -1;
        break;
    }
  }
  return 0;
}

// The index k is the item's position in the definition, so reordering a definition's items changes
// what each tool reads.
int32_t wvp_item_value(int k) {
  const WvpState& w = wvp_state();
  return w.items && k >= 0 && k < w.item_count ? w.items[k].value : 0;
}
