// Fuzz target of the parameter panel definitions (.wv): any file either opens as a panel
// whose counts, sizes and names keep within the format's bounds, which draws and converts its
// values, or is refused with a report that leaves no window and nothing allocated.
#include <cstdlib>
#include <cstring>
#include <string>

#include "common/framework/fw_slots.h"
#include "common/fuzz/fuzz_target.h"
#include "common/storage/wfc_paths.h"
#include "common/storage/wfc_state.h"
#include "common/storage/wfc_tables.h"
#include "input/lst_list.h"
#include "input/ses_state.h"
#include "input/wvp_panel.h"
#include "input/tests/fuzz/fuzz_editing.h"

// The list table WLIST of the project: its header with the capacity hint and three names.
static std::string names_table() {
  TableHeader h{};
  std::strncpy(h.name, "WLIST", sizeof h.name - 1);
  h.rsize = 56;
  h.rcount = 3;
  // The records follow the header directly. Each is padded to the 56 bytes given in rsize, so the
  // three add 168 bytes.
  h.offset = kWfcHeaderSize;
  h.hint = 40;
  h.flags = kWfcDefined | kWfcOpen;
  std::string file(reinterpret_cast<const char*>(&h), sizeof h);
  // A short name, one of nine characters and an empty one, so that lists meet different lengths.
  for (const char* name : {"W1", "W12345678", ""}) {
    std::string r(56, '\0');
    std::memcpy(r.data(), name, std::strlen(name));
    file += r;
  }
  return file;
}

// True only if a terminator lies inside the field: with size 4, "abc" passes and "abcd" fails,
// since strnlen then returns 4.
static bool within(const char* text, size_t size) { return strnlen(text, size) < size; }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string root = verta_fuzz::scratch("root");
  // The session start creates the project folder, so WLIST is written after it. Later inputs reuse
  // both and replace only fuzz.wv.
  static const bool ready = [] {
    const bool started = input_fuzz::start_editing(root);
    const std::string wlist = names_table();
    verta_fuzz::write_file(root + "/c/ODRIX4DATA/zd001/WLIST.DAT", wlist.data(), wlist.size());
    return started;
  }();
  VERTA_FUZZ_CHECK(ready);
  verta_fuzz::write_file(root + "/c/ODRIX4/wvr/fuzz.wv", data, size);

  // A refusal shows its report in a box, which is answered so that the program goes on.
  input_fuzz::boxes().shown = 0;
  const int16_t opened = wvp_open_panel("fuzz.wv");
  VERTA_FUZZ_CHECK(input_fuzz::boxes().shown == (opened == 0 ? 0 : 1));
  const WvpState& s = wvp_state();
  if (opened != 0) {
    VERTA_FUZZ_CHECK(opened == -1);
    VERTA_FUZZ_CHECK(!fw_slot_open(kFwListSlot) && s.items == nullptr && s.list_count == 0 && s.item_count == 0);
    // The session is shared by all inputs of the process, so the running state is set back to
    // editing before the next one.
    ses_state().running = ses_run::editing;
    return 0;
  }
  VERTA_FUZZ_CHECK(fw_slot_open(kFwListSlot) && s.items != nullptr && s.item_count >= 0);
  VERTA_FUZZ_CHECK(s.width > 0 && s.height > 0);
  VERTA_FUZZ_CHECK(s.picture_count >= 0 && s.picture_count <= kWvpPictures);
  VERTA_FUZZ_CHECK(s.list_count >= 0 && s.list_count <= kWvpLists);
  for (int i = 0; i < s.picture_count; ++i) VERTA_FUZZ_CHECK(within(s.pictures[i].name, kWvpPictureName));
  for (int16_t i = 0; i < s.item_count; ++i) {
    const WvItem& it = s.items[i];
    // The block is cast below to the type that belongs to the item's kind, so it must not be null.
    VERTA_FUZZ_CHECK(within(it.label, kWvpLabel) && it.block != nullptr);
    switch (it.kind) {
      case wvp_kind::cell: {
        const WvCell& c = *static_cast<const WvCell*>(it.block);
        VERTA_FUZZ_CHECK(c.type == 'f' || c.type == 'l' || c.type == 's');
        VERTA_FUZZ_CHECK(c.width >= 0 && c.width <= kWvpMaxWidth && c.decimals >= 0 && c.decimals <= kWvpMaxDecimals);
        // A plain decimal, a whole number below the 32-bit range, a value that fits a double but
        // not a float, and a text that is not a number. Each goes through the conversion whatever
        // the cell's type is.
        for (const char* typed : {"12.5", "-99999999999", "1e308", "nan"}) {
          std::string text;
          wvp_convert_value(0, i, text);
          text = typed;
          wvp_convert_value(1, i, text);
        }
        break;
      }
      case wvp_kind::text_choice: {
        const WvChoiceSet& set = *static_cast<const WvChoiceSet*>(it.block);
        VERTA_FUZZ_CHECK(set.count >= 0 && set.count <= kWvpChoices);
        for (int k = 0; k < set.count; ++k) VERTA_FUZZ_CHECK(within(set.choices[k].text, kWvpChoiceText));
        break;
      }
      case wvp_kind::picture_choice: {
        const WvPictureSet& set = *static_cast<const WvPictureSet*>(it.block);
        VERTA_FUZZ_CHECK(set.count >= 0 && set.count <= kWvpChoices);
        for (int k = 0; k < set.count; ++k) VERTA_FUZZ_CHECK(within(set.choices[k].name, kWvpChoiceText));
        break;
      }
      // Any kind not handled above must be a list.
      default: {
        VERTA_FUZZ_CHECK(it.kind == wvp_kind::list);
        const WvListRef& ref = *static_cast<const WvListRef*>(it.block);
        // The reference must point at one of the panel's own list entries in use, not merely
        // somewhere in the array, and both must name the same table.
        VERTA_FUZZ_CHECK(ref.list >= s.lists && ref.list < s.lists + s.list_count && ref.list->table == ref.table);
        VERTA_FUZZ_CHECK(ref.list->names != nullptr && ref.list->capacity >= 0);
        break;
      }
    }
  }
  // Drawn only now, when the items, names and list references it may use have been checked.
  wvp_draw_cells();
  // Closing must release the items as well as the window, because the next input opens its panel
  // in the same slot and state.
  lst_close();
  VERTA_FUZZ_CHECK(!fw_slot_open(kFwListSlot) && wvp_state().items == nullptr);
  return 0;
}
