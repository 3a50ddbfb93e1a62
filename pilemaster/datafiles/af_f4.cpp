// The pile master program's record-file build and its start.
#include "pilemaster/datafiles/af_f4.h"

#include <cstdio>
#include <iterator>

#include "common/storage/af_layouts.h"
#include "common/storage/storage_hooks.h"
#include "pilemaster/datafiles/wks_files.h"
#include "pilemaster/host/xs_host.h"

namespace {

// Record sizes in which this program's files differ from those of the other programs.
constexpr AfKindPatch kF4Sizes[] = {
    {52, nullptr, 140},    {54, nullptr, 116},    {99, nullptr, 348},    {265, nullptr, 60},
    {275, nullptr, 180},   {281, nullptr, 52},    {305, nullptr, 40},    {307, nullptr, 2852},
    {310, nullptr, 164},   {318, nullptr, 664},   {350, nullptr, 2852},  {403, nullptr, 292},
    {467, nullptr, 1236},  {468, nullptr, 1236},  {469, nullptr, 1236},  {480, nullptr, 12},
    {481, nullptr, 12},
};

AfKindTable make_kinds() {
  AfKindTable t{};
  af_kinds_patched(af_kinds_base(), kF4Sizes, static_cast<int>(std::size(kF4Sizes)), t);
  return t;
}

// The record-file library's lines join the program's own trace.
void trace_to_stdout(const char* text) { xs_trace("%s", text); }

}  // namespace

const AfKindTable& af_kinds_f4() {
  static const AfKindTable t = make_kinds();
  return t;
}

const AfBuild& af_build_f4() {
  static const AfBuild b = {&af_kinds_f4(), &cnv_layouts_f4(), af_fcv_si_f4, "OPOPOPOPOPOPOPOPO", Wks_OPEN};
  return b;
}

int af_init_f4() {
  StorageHooks hooks = storage_hooks();
  hooks.trace = trace_to_stdout;
  storage_set_hooks(hooks);
  af_use_build(&af_build_f4());
  return af_init();
}
