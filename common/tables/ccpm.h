// CCPM (table 7): the project status record: the completion bits of the recognition and
// calculation steps and the change marks of the input program's edit modes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <ctime>

struct Ccpm {
  uint32_t done_bits;      // bits 0-1 recognition, 2-13 the flagged calculation steps, 14-15 below
  int32_t word4;           // cleared when the change marks are applied
  uint8_t change_mark[100];  // +8 + mode code (1 to 99)
  uint8_t unused[156];
  char run_date[9];        // +264: MM/DD/YY of the last recognition or calculation run
  uint8_t pad0[3];
  char run_time[9];        // +276: hh:mm:ss
  uint8_t pad1[3];
  char run_ver[8];         // +288
};
static_assert(sizeof(Ccpm) == 296);
static_assert(offsetof(Ccpm, word4) == 4);
static_assert(offsetof(Ccpm, change_mark) == 8);
static_assert(offsetof(Ccpm, run_date) == 264);
static_assert(offsetof(Ccpm, run_time) == 276);
static_assert(offsetof(Ccpm, run_ver) == 288);

// The completion marks of the two steps that run only when ticked, the foundations (step 10)
// and the basement boxes (step 11): set when the step has run, cleared by the calculation when
// a step whose results the foundations read runs again, and by the input program when the
// lists or settings the step reads change. A clear mark with lists to work on means that the
// results stored are not those of the present input.
constexpr uint32_t kCcpmFoundationsDone = 1u << 14;
constexpr uint32_t kCcpmBasementDone = 1u << 15;

// Stamps the date and time of a run at local time now: MM/DD/YY and hh:mm:ss, each number in
// two digits, NUL-terminated. The report pages carry them as the date of the results printed.
inline void ccpm_stamp_run(Ccpm& c, std::time_t now) {
  std::tm t{};
  localtime_r(&now, &t);
  auto two_digits = [](char (&out)[9], int a, char sep, int b, int d) {
    const int v[3] = {a, b, d};
    for (int i = 0; i < 3; ++i) {
      const unsigned n = static_cast<unsigned>(v[i]) % 100u;
      out[3 * i] = static_cast<char>('0' + n / 10);
      out[3 * i + 1] = static_cast<char>('0' + n % 10);
      if (i < 2) out[3 * i + 2] = sep;
    }
    out[8] = '\0';
  };
  two_digits(c.run_time, t.tm_hour, ':', t.tm_min, t.tm_sec);
  two_digits(c.run_date, t.tm_mon + 1, '/', t.tm_mday, t.tm_year);
}

// A run number (JOB) of 0 to 99999, five decimal digits drawn from the generator seeded with
// the time of the run after a skip of 0 to 9 draws: the number the pages of the run carry.
inline int32_t ccpm_run_number(std::time_t now, void (*seed)(unsigned), int (*draw)()) {
  seed(static_cast<unsigned>(now));
  for (int skip = draw() % 10; skip > 0; --skip) draw();
  int32_t number = 0;
  for (int i = 0; i < 5; ++i) number = number * 10 + draw() % 10;
  return number;
}
