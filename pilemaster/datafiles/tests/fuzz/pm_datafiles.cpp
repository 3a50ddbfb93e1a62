// Fuzz target of the pile master program's readers of outside bytes: the first lines of
// ODRIX4.INI and CRDIR.DAT that place the masters, and record files loaded into data sets.
// Input: the INI line, a 0 byte, the CRDIR.DAT line, a 0 byte, the bytes of a record file.
// Any bytes are refused or read without a fault; a loaded member is always held and freed;
// counts that COM0 and MAX give are refused when their blocks would be too large.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "common/fuzz/fuzz_target.h"
#include "common/storage/af_files.h"
#include "common/storage/storage_hooks.h"
#include "pilemaster/datafiles/af_f4.h"
#include "pilemaster/datafiles/cm0set.h"
#include "pilemaster/datafiles/cm2dset.h"
#include "pilemaster/datafiles/cmftdset.h"
#include "pilemaster/datafiles/ds_sets.h"
#include "pilemaster/datafiles/kdset.h"
#include "pilemaster/datafiles/wks_files.h"

static void quiet(const char*) {}

// The next part of the input up to a 0 byte (or its end).
static std::string part(const uint8_t*& p, const uint8_t* end) {
  const uint8_t* stop = p;
  while (stop < end && *stop != 0) ++stop;
  std::string s(reinterpret_cast<const char*>(p), static_cast<size_t>(stop - p));
  p = stop < end ? stop + 1 : end;
  return s;
}

static void start_library() {
  // Counts an input gives reach hundreds of megabytes. A block that large is a fresh mapping
  // of the sanitizer's allocator, which costs more than all the rest of an input, while the
  // code that fills a block is the same at any size: blocks over 1 MB are refused as memory
  // that could not be had, so that those inputs run the out-of-memory paths instead.
  ds_refuse_blocks_over(size_t{1} << 20);
  af_init_f4();
  StorageHooks h = storage_hooks();
  h.trace = quiet;
  storage_set_hooks(h);
  af_bset(5);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The folders are made once (no reader removes one), and the record file once under every
  // name a reader opens: the names are links to one file, so writing it gives each reader the
  // input's bytes. No reader writes to these files (only a file it finds missing is made).
  static const std::string root = [] {
    const std::string r = verta_fuzz::scratch("root");
    std::filesystem::create_directories(r + "/windows");
    std::filesystem::create_directories(r + "/c/ODRIX");
    std::filesystem::create_directories(r + "/run/ad005");
    const std::string first = r + "/run/ad005/FTPMAS.DAT";
    verta_fuzz::write_file(first, "", 0);
    for (const char* name : {"FTFRM9.DAT", "FTFRM71.DAT", "V8GSEX.DAT", "V8COM0.DAT", "V8MAX.DAT", "V8WHQ.DAT"})
      VERTA_FUZZ_CHECK(link(first.c_str(), (r + "/run/ad005/" + name).c_str()) == 0);
    return r;
  }();
  static const std::string run = root + "/run";
  static const std::string records = root + "/run/ad005/FTPMAS.DAT";
  static const std::string ini_file = root + "/windows/ODRIX4.INI";
  static const std::string crdir_file = root + "/c/ODRIX/CRDIR.DAT";
  setenv("VERTA_ROOT", root.c_str(), 1);
  VERTA_FUZZ_CHECK(chdir(run.c_str()) == 0);

  const uint8_t* p = data;
  const uint8_t* end = data + size;
  // The INI line always names a drive, so no message box waits for an answer.
  const std::string ini = "C:" + part(p, end);
  const std::string crdir = part(p, end);
  verta_fuzz::write_file(ini_file, ini.data(), ini.size());
  verta_fuzz::write_file(crdir_file, crdir.data(), crdir.size());
  verta_fuzz::write_file(records, p, static_cast<size_t>(end - p));

  // Workspace paths from the two lines.
  start_library();
  // One buffer of FTPMAS's record size for every input: a block this large costs a fresh
  // mapping of the sanitizer's allocator each time, which was most of an input's time.
  static std::vector<uint8_t> record;
  record.resize(static_cast<size_t>(af_rsize(296)));
  const int read = Wks_readnb(296, 0, 0, record.data(), 1, nullptr);
  VERTA_FUZZ_CHECK(read >= -6 && read <= 1);
  VERTA_FUZZ_CHECK(Wks_rcnt(296) >= 0);
  VERTA_FUZZ_CHECK(af_bget() == 5);

  // Data sets from the record file under the library's own path. An input of the fuzzer's
  // usual length holds no whole FTPMAS record (206,584 bytes), so its count is 0 or refused
  // and its block only the minimum asked for: FTPMAS is asked for none, since three empty
  // records would be a fresh sanitizer mapping on every input and test nothing of the bytes.
  start_library();
  for (int member : {296, 303, 327}) {
    VERTA_FUZZ_CHECK(cmftdset(2, 1, member == 296 ? 0 : 3, member, kDsRead) == 0);
    VERTA_FUZZ_CHECK(cmft_member(member) != nullptr);
    VERTA_FUZZ_CHECK(cmftdset(2, 1, 3, member, kDsFree) == 0);
  }
  // Grids from the line-pair file whatever its length; counts taken from COM0 and MAX.
  VERTA_FUZZ_CHECK(kdset(2, 1, 3, 20, kDsRead) == 0);
  VERTA_FUZZ_CHECK(kdset(2, 1, 3, 20, kDsFree) == 0);
  VERTA_FUZZ_CHECK(af_gxread(2, 1, 3) == 0);
  VERTA_FUZZ_CHECK(ds_free_gx2() == 0);
  // WHQT's second row from the storeys that COM0 gives.
  VERTA_FUZZ_CHECK(kdset(2, 1, 3, 0, kDsRead) == 0);
  VERTA_FUZZ_CHECK(cm2dset(2, 1, 3, 76, kDsRead) == 0);
  VERTA_FUZZ_CHECK(cm2dset(2, 1, 3, 76, kDsFree) == 0);
  VERTA_FUZZ_CHECK(kdset(2, 1, 3, 0, kDsFree) == 0);
  const int loaded = cm0_load();
  VERTA_FUZZ_CHECK(loaded == 0 || (loaded >= 8 && loaded <= 14));
  cmfree();
  af_reset();
  return 0;
}
