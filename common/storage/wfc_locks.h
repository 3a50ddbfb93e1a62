// Write locks of the project database: a program holds the lock of every folder it writes for
// as long as it may write there, so that another program on the same data (from any runtime
// folder, under any login) is refused rather than writing between its writes. A lock is the
// kernel's lock on a file in the folder itself: it ends with its process, so a killed program
// leaves nothing that blocks.
#pragma once

#include <cstdint>
#include <string>

enum class WfcLock : int8_t {
  data_folder,   // ODRIX4.LCK of the data folder: the input program's, for its session
  project,       // PROJECT.LCK of a project folder: the program that writes its tables
  pile_masters,  // FTPMAS.LCK beside the pile masters: the pile master program
  project_read,  // PROJECT.LCK of a project folder, shared: a program that only reads its tables
  // FTPMAS.LCK of the standard masters' folder, held beside the pile master program's own
  // pile_masters lock while it edits the general master from a project's session
  standard_masters,
};

// Takes the lock of the kind on folder (a Windows path, with or without its last backslash)
// for this program; the folder held before under that kind is let go once the new one is
// held. "" when held now. Otherwise the text that refuses the folder, naming it: another
// program holds it, or no plain lock file can be had there (a link or a folder in its place,
// a folder that cannot be written): the folder must then not be written either.
std::string wfc_lock(WfcLock kind, const std::string& folder);
// wfc_lock of project n's folder in the data folder.
std::string wfc_lock_project(int16_t n);
// The reader's lock of project n: held by any number of readers together, never while a
// program writes the project (or holds it for its session), so that no reader sees a table
// half written. A writer that ends soon is waited for briefly. The refusal that names the
// folder when another program holds the project; otherwise "" (held now, or no lock file can
// be had there, which keeps every writer out as well).
std::string wfc_lock_project_for_reading(int16_t n);
// Lets go of the lock of the kind, if held, and removes its file.
void wfc_unlock(WfcLock kind);
// Before project n's folder is removed: true when this program holds its lock now (taking a
// lock file that nobody holds any longer, as a killed program leaves it, or finding none can
// be made there); false when another program holds it: the project is written and stays.
bool wfc_lock_for_removal(int16_t n);
// After the removal's deletions: the lock of project n goes with its file, so that the folder
// can go.
void wfc_unlock_for_removal(int16_t n);
void wfc_unlock_all();
// The folder whose lock of the kind this program holds ("" when none).
std::string wfc_locked_folder(WfcLock kind);
// on: the programs started from now on share the project lock held here (a program this one
// waits for, which writes the same project); off: the next ones do not.
void wfc_hand_on_project_lock(bool on);
