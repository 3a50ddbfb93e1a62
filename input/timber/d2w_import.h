// Timber model import: loading a timber-house data file (.D2W) into the timber model and
// the three figures of its timber upper structure that the mixed-structure dialog takes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "input/timber/d2w_file.h"

// Clears the model, gives it its defaults and reads the file at path (a Windows path)
// read-only: 0 read to its end; -1 no header line; -2 no title line; 2 the file cannot be
// opened; 3 path is null. Whatever the result, the model holds the defaults and what was
// read before the failure.
int d2w_load(const char* path);

// d2w_load over bytes in memory (the file's contents); never 2 or 3.
int d2w_load_bytes(std::string_view bytes);

// Writes figure `which` of the loaded model into text (kD2wFigureSize bytes): 0 the weight
// and 1 the seismic weight of the timber part in kN ("%.2f"), 2 the snow load in N/m2
// ("%d"); include_floor2 non-zero adds the second-floor floor weight to 0 and 1. Any other
// `which` writes nothing. Returns 0.
int d2w_timber_weight(char* text, int which, int include_floor2);

// The defaults of a new model, the master text files included. The side files
// ("Siyouzai.txt", "ybsiyou.txt" and the six master files) are looked for in the
// installation folder only; a missing one is no error.
void d2w_defaults();

// Reads "ybsiyou.txt" of the installation folder into the 50 仕様 (member make-up) records: 1 when
// it cannot be opened, else 0.
int d2w_read_ybsiyou();

// Sets the joint-type and brace tables and reads the six master files of the installation
// folder ("CJOIN.TXT", "SJOIN.TXT", "DJOIN.TXT", "KAIKOU.TXT", "KABEMEN.TXT", "KYOYOUO.TXT").
void d2w_load_masters();

// Reads one master file (two title lines, then joint, wall-face, opening and stress sections,
// each clearing its table first): 0 read to its end, -1 no first line, -2 no second line, 2
// it cannot be opened, 3 no path.
int d2w_read_master(const char* path);

// span_count from a header line: the number of grid lines (two digits from the fourth
// character, three when the sixth is a digit, taken by their codes) less one.
int32_t d2w_header_span_count(const char* header);

// The routine of a tag line (the line without its line end): calls it with mode 0 and
// returns true; false when the line is no tag or old key of the section table.
bool d2w_dispatch(std::string_view line, D2wFile& f);
