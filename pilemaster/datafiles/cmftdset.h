// Foundation and pile data set: 102 members, each holding in memory the records of one
// foundation or pile record-file kind (FT...) of the current folder as a table, a row array
// or a grid. Members 296 (FTPMAS.DAT) and 390 (FTPMAS2.DAT) are the pile masters that the
// master screens edit in place.
#pragma once

#include <cstdint>

constexpr int kFtMemberFirst = 260;
constexpr int kFtMemberLast = 391;
constexpr int kFtMemberFtpmas = 296;   // kind 296, FTPMAS.DAT
constexpr int kFtMemberFtpmas2 = 390;  // kind 532, FTPMAS2.DAT

// The shape of a member.
constexpr int kFtNone = 0;   // no such member
constexpr int kFtTable = 1;  // a block of records
constexpr int kFtRows = 2;   // a row array (uint8_t**)
constexpr int kFtGrid = 3;   // a grid (uint8_t***)

// The loader: nx, ny (spans of the plan grid), nz (storeys; for a table member the least
// number of records), the member number and the mode (0 FREE, 1 READ, 2 ALLOC). READ loads a
// member that is none from its file (a table max(nz, records of the file) long, kept
// zero-filled when the file is empty); ALLOC gives it zero-filled storage (a table nz
// records); FREE releases it. A held member is never replaced. 0, or -1 when storage ran
// out (the member stays none); a member or mode out of range is reported and gives 0.
int cmftdset(int nx, int ny, int nz, int member, int mode);

// Releases every held member's array and sets the member to none. 0.
int ds_clear_ft();

// A member's array (a table's block, a row array or a grid), or none.
void* cmft_member(int member);
// The member's shape (kFtNone for a number outside the set), kind and record size.
int cmft_shape(int member);
int cmft_kind(int member);
int cmft_rsize(int member);

// Releases every held member (ds_clear_ft and tests).
void cmft_reset();
