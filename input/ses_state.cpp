// Editing state of the input program, its clock and its random generator.
#include "input/ses_state.h"

#include <ctime>
#include <random>

namespace {

// Keeps the input program's shared editing record and serves time and random numbers through
// replaceable function pointers, falling back on std::time and a minstd generator while these are
// null; ses_reset_state restores all four, the generator to its default seed.
SesState g_ses_state_state;
SesClock g_clock = nullptr;
SesRandom g_random = nullptr;
std::minstd_rand g_generator;

}  // namespace

SesState& ses_state() { return g_ses_state_state; }

void ses_reset_state() {
  g_ses_state_state = SesState{};
  g_clock = nullptr;
  g_random = nullptr;
  g_generator.seed(std::minstd_rand::default_seed);
}

void ses_set_clock(SesClock clock) { g_clock = clock; }
void ses_set_random(SesRandom random) { g_random = random; }

int32_t ses_now() { return g_clock ? g_clock() : static_cast<int32_t>(std::time(nullptr)); }

void ses_seed_random(uint32_t seed) { g_generator.seed(seed); }

uint32_t ses_random() { return g_random ? g_random() : static_cast<uint32_t>(g_generator()); }
