// The project's own identity (PROJECT.ID in the project folder): 128 random bits drawn when the
// project is made, copied from another row or restored from an archive, and kept through
// everything else the project goes through. The marks and the rollback journal a program
// leaves in or beside the folder carry it, so that one left for another project, or for an
// earlier project of the same row, is told apart from the project's own wherever the folder
// has been moved or copied since. A folder without the file (made before it existed) is told by
// its name, number and place as before.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr char kProjectIdMagic[4] = {'W', 'P', 'I', 'D'};
constexpr const char* kProjectIdFile = "PROJECT.ID";
// A deletion's own identity, in the same record: drawn into the project folder as its deletion
// begins and carried by the deletion's mark, so that the mark acts on that folder (or a whole
// copy of it made since) and never on another put under its name, a backup of the same project
// included.
constexpr const char* kDeletionIdFile = "DELETE.ID";

struct ProjectIdRecord {
  char magic[4];    // kProjectIdMagic
  uint32_t sum;     // the checksum of id
  uint64_t id[2];   // never both 0
};
static_assert(sizeof(ProjectIdRecord) == 24);
static_assert(offsetof(ProjectIdRecord, sum) == 4);
static_assert(offsetof(ProjectIdRecord, id) == 8);
