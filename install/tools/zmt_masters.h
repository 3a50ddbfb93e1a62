// Standard masters: the table files a new project starts from (folder zmast of the
// installation). Every table of the catalogue gets its file, with the catalogue's header; the
// six masters take their records from UTF-8 text sources, one record a line.
#pragma once

#include <string>
#include <vector>

// One master table's records, built from its text source; error tells the first fault.
struct ZmtTable {
  std::string name;            // the catalogue's table name, also the source's "<name>.txt"
  int rsize = 0;
  std::vector<char> records;   // count * rsize bytes
};

// The records of master table name (MCONC, MTETSU, MLOAD, MLWLL, MLGIR, MHIWLL) from its
// source text (UTF-8; lines of fields between "|"; "#" begins a comment line). false with a
// message naming the line when a line does not fit the table.
bool zmt_parse_master(const std::string& name, const std::string& text, ZmtTable& out, std::string& error);

// Writes "<out_dir>/<NAME>.DAT" for every table of the catalogue: the masters with sources
// in source_dir from their records, every other table empty. keep: a file already there is
// left as it is (the user's standard masters). 0, or -1 with the error.
int zmt_write_tables(const std::string& source_dir, const std::string& out_dir, bool keep, std::string& error);

// The names of the masters with text sources.
const std::vector<std::string>& zmt_master_names();
