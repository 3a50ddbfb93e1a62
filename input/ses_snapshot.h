// The snapshot of the open project: project 999 holds a copy of the project as it was chosen
// (or last saved by command 502), which answering No to "保存しますか？" copies back. Only a
// snapshot that this session took whole of the same project is ever copied back, so that a
// copy cut short, or one of another project, never lands on the project.
#pragma once

#include <cstdint>

// Takes the snapshot of project n: project 999's files go first, then every table and pile
// master of n is copied there (a file n lacks stays absent). Only when every copy succeeded
// does project 999 get its mark naming n and this take, which the session keeps too. Copies
// that failed are told in one OK box, however many they were. True when the snapshot is whole.
bool ses_take_snapshot(int16_t n);

// Whether project 999 holds a whole snapshot of project n that this session took.
bool ses_snapshot_whole(int16_t n);

// Copies the snapshot back over project n when it is one this session took whole of n. Else
// n stays as it is on disk, as an OK box says. The copies are staged and replace n's files
// together (wfc_stage_commit): copies that failed leave n as it is, told in one OK box, and
// a program ended anywhere leaves n as edited or as copied back. True when every file came
// back.
bool ses_restore_snapshot(int16_t n);
