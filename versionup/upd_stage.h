// The version-up's files moved in together: while a staging is open, each new file stays as its
// whole temporary copy beside its target (the Linux services record it there instead of
// renaming it). The commit writes the list of the moves as a mark in the installation folder,
// moves every copy over its target and then removes the mark; the next run of the program
// settles a mark that a run ended before removing it by doing the moves again. So a version-up
// ended anywhere leaves the installation as before it (no mark: its copies are removed as
// leftovers) or, once settled, as after it.
#pragma once

#include <string>

// The mark of a commit under way, in the installation folder; it is written as kUpdMarkTemp
// (one of the temporary copies' names, kUpdTempPattern) and renamed to this name when whole.
inline constexpr const char* kUpdMark = "~SIDLO.MRK";
inline constexpr const char* kUpdMarkTemp = "~SIDMARK.TMP";

// Opens a staging for the installation folder install_dir (a staging already open is dropped).
void upd_stage_open(const std::string& install_dir);
// Whether a staging is open.
bool upd_stage_active();
// Records that dest_dir\tmp_name is to replace dest_dir\dst_name at the commit. False when no
// staging is open or the names cannot be recorded (the caller then renames at once).
bool upd_stage_add(const std::string& dest_dir, const std::string& tmp_name, const std::string& dst_name);
// Moves every recorded copy over its target under the mark and closes the staging. True when
// every move was made (or none was recorded); false when the mark could not be made or stand
// on the disk (the copies are then removed: the installation as before) or a move failed.
bool upd_stage_commit();
// Removes the recorded copies and closes the staging.
void upd_stage_drop();
// Finishes the moves of a mark that a run ended before removing left in install_dir, then
// removes the mark. Only moves that stay inside install_dir, of a temporary copy's name, are
// made. Nothing to do without a mark.
void upd_stage_settle(const std::string& install_dir);
