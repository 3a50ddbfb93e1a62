// Fuzz target of the list choosers' definitions (wsr\NAME.ws). Input: a byte whose lowest
// bit is the mode, a byte giving the record size (1 to 256), then the file. Whatever the
// file holds, it is read or refused with a report; a read in mode 0 changes at most one
// byte of the record, in mode 1 none, and a refusal none.
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "common/fuzz/fuzz_target.h"
#include "input/lst_list.h"
#include "input/ses_state.h"
#include "input/tests/fuzz/fuzz_editing.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string root = verta_fuzz::scratch("root");
  static const bool ready = input_fuzz::start_editing(root);
  VERTA_FUZZ_CHECK(ready);
  if (size < 2) return 0;
  const int16_t mode = data[0] & 1;
  const int32_t record_size = data[1] + 1;
  verta_fuzz::write_file(root + "/c/ODRIX4/wsr/chooser.ws", data + 2, size - 2);

  // The record exactly as large as the caller says, so that a write past it is caught.
  std::unique_ptr<uint8_t[]> record(new uint8_t[static_cast<size_t>(record_size)]);
  std::memset(record.get(), 0x5A, static_cast<size_t>(record_size));
  input_fuzz::boxes().shown = 0;
  const int16_t read = lst_read_chooser(mode, "chooser", record.get(), record_size);
  const bool reported = input_fuzz::boxes().shown == 1;
  ses_state().running = ses_run::editing;
  VERTA_FUZZ_CHECK(read == 0 || read == -1);
  VERTA_FUZZ_CHECK(reported == (read == -1));
  int changed = 0;
  for (int32_t i = 0; i < record_size; ++i) changed += record[static_cast<size_t>(i)] != 0x5A;
  VERTA_FUZZ_CHECK(changed <= (read == 0 && mode == 0 ? 1 : 0));
  return 0;
}
