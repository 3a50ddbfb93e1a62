// Project database internals shared by its source files: the paths of project folders and
// table files.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <string>

// "<data folder>zdNNN" of project n.
std::string wfc_project_dir(int16_t n);

// "<data folder>zdNNN\<name>.DAT" of project n.
std::string wfc_table_path(int16_t n, const char* name);

// The catalogue name of id, or nullptr when the id is not in the catalogue.
const char* wfc_catalogue_name(int16_t id);

// Drops the held blocks of every table, held records unwritten (wfc_flush first); for closing
// the files outside the table functions.
void wfc_forget_caches();

// Sets the number of 65,536-byte blocks of the open tables held in memory, at least 2; 0 puts
// back the program's own number. Held records are written first. For tests.
void wfc_set_cache_limit(size_t blocks);

// The id of this process, asked of the system once per process (a forked copy asks again):
// the run log and the tables write only in the process that opened them.
pid_t wfc_own_pid();

// Once per process: a program ended by a fault, an abort or a termination request writes the
// run-log lines it holds first; a write past the file-size limit fails (EFBIG) rather than
// ending the program. Called when the first table or the run log opens.
void wfc_catch_signals();

// What recovery found and leaves as it is: a box, and its line on standard error (in UTF-8
// after the program's name, as the boxes that stop a program have it).
// The program's exit code then says, at its end, that something was refused (1, or a higher
// code raised for another cause).
void wfc_tell(const std::string& text);
constexpr int kWfcRefusedExitCode = 1;

// The rollback journal (wfc_journal.cpp). Table files are named by their catalogue name.
// Before bytes [from, to) of the open file fd of table name are written: its length and the
// old bytes there go into the journal, once; with now, the bytes about to be written there,
// only the old bytes they change. 0 or the system's error number (nothing may be written then).
int wfc_journal_cover(const char* name, int fd, int64_t from, int64_t to, const void* now = nullptr);
// The entries that keep old bytes reach the disk: before the bytes they keep are written over.
int wfc_journal_sync();
// Before the missing file of table name is made. 0 or an error number.
int wfc_journal_create(const char* name);
// Deletes the file of table name of the current project, moving it aside while the journal
// runs. Whether it went.
bool wfc_journal_delete(const char* name);
// A journal left in the folder of project n by a program that ended before its commit: the
// tables go back as they were when it began (one run-log line). A journal whose writer is at
// work is left alone, and so is one that is not whole (see wfc_journal_broken).
void wfc_journal_recover(int16_t project);
// Removes the journal left in a project folder (a Windows path) and the tables it moved aside,
// unread: for a program that replaces or deletes the project's files itself, whose files then
// stand in place of what the journal would put back.
void wfc_journal_discard(const std::string& folder);
// Whether the folder of project n holds a journal that its last recovery found not whole (cut
// short, damaged, another project's, or no plain file): it is kept with the tables moved
// aside, nothing is replayed, and no table of the project may be written.
bool wfc_journal_broken(int16_t project);
// The name of a folder of project's that holds a journal set aside (ROLLBACK.OLD, or
// ROLLBACK.OLD.2 and on; the first by name), "" when there is none: the tables may be as the
// interrupted run, or a hand after it, left them.
std::string wfc_journal_set_aside(int16_t project);
// The program that writes project n now under its journal (its name as the journal's head
// gives it), "" when none does.
std::string wfc_journal_writer(int16_t n);
// The journal's file name, "ROLLBACK.JNL".
std::string wfc_journal_name();
// For tests: new journals are made under the name ROLLBACK.TMP and then linked, as where the
// file system makes no file without a name (on: from the next journal on).
void wfc_journal_without_unnamed(bool on);
// For tests: the sums of a journal's bytes (its head and every entry, and the identity its
// content of the tables carries) made again, so that a crafted journal is refused for what it
// says rather than for its sums.
void wfc_journal_seal(std::string& bytes);
// Right before a call writes pieces (or n bytes) at `at` of the file fd of table name, after
// wfc_journal_cover: the sums beside the journal take what the table holds once they landed
// (images, one a piece: the bytes the file holds around it once it landed, a block of the table
// cache; without one, the rest of a unit a piece changes in part is read from fd), so that
// recovery knows the table as the run left it by its bytes. Before a call grows the file to
// length with zeros: the same. After a covered write was refused before its call: the same.
struct WfcImage {
  const char* bytes = nullptr;  // [at, at + n) of the file; nullptr: none
  int64_t at = 0;
  int64_t n = 0;
};
void wfc_journal_writing(const char* name, int fd, int64_t at, const struct iovec* pieces, int count,
                         const WfcImage* images);
void wfc_journal_writing(const char* name, int fd, int64_t at, const void* bytes, int64_t n);
void wfc_journal_growing(const char* name, int64_t length);
void wfc_journal_refused(const char* name);
// After such a call did not land whole: nothing landed (the table holds what it held), or a part.
void wfc_journal_fell_short(const char* name, bool nothing);
// The error with which the journal could not take an entry in this run (0: none): every table
// write is refused until the commit, which puts the tables back as the run found them.
int wfc_journal_stopped();
// A table write of this run failed with error: when the run writes under its journal, every
// later write is refused and the commit puts the tables back as the run found them, as when
// the journal itself could not take an entry. The error the run stopped with, 0 when there is
// no journal of this program's to put the tables back (nothing stopped).
int wfc_journal_halt(int error);
// Whether the run's writes stopped at a table's failed write (wfc_journal_halt).
bool wfc_journal_halted();
// Makes the current project's rollback journal ahead of a save, so that a save that could not
// have one is refused before anything is written or let go: 0, or the error with which the
// journal cannot be made (the tables and the writes held for them stay as they are, for a save
// once the cause is gone). A project that another program writes, or whose journal is not
// whole, answers 0: the save's own writes tell it, as they do.
int wfc_journal_ready();
// Whether this program's journal of the current project covers table name (written, made or
// given its length since the journal began).
bool wfc_journal_touches(const char* name);
// Whether the last commit put the run's tables back whole (its writes had stopped); cleared by
// wfc_journal_forget_put_back.
bool wfc_journal_put_back();
void wfc_journal_forget_put_back();

// At a commit: the error list as the run found it since the last commit is put back (put_back,
// when the journal put the tables back) or let go.
void wfc_errors_settle(bool put_back);

// The journal's failure as the run's first write failure (see wfc_write_failure), for table
// name (nullptr: none in particular).
void wfc_note_journal_failure(const char* name, int error);
// Closes every table file without writing what it holds and defines every slot again: after the
// journal put the tables back under the program.
void wfc_let_go_tables();

// The identity stored in the project folder at folder (a Windows path): none when the folder
// holds none (a project made before identities were stored), damaged when its file is not a
// whole record of a plain file.
struct WfcProjectId {
  enum State : int8_t { none, whole, damaged } state = none;
  uint64_t id[2] = {0, 0};
};
WfcProjectId wfc_project_id(const std::string& folder);
// wfc_project_id for judging a mark or a journal: a file that is there but cannot be read is
// told in a box (once a run for the folder) and then counts as none.
WfcProjectId wfc_project_id_judged(const std::string& folder);
// What an identity carried by a mark or a journal (both words 0: none) says of the project:
// the same project, another, or nothing when either side has none or the project's is damaged
// (the folder's name, number and place decide then, as before identities).
enum class WfcIdFit : int8_t { undecided, same, differs };
WfcIdFit wfc_project_id_fit(const WfcProjectId& project, const uint64_t carried[2]);
// An identity as 32 hexadecimal digits, and back (false for anything else, or all zeros).
std::string wfc_project_id_text(const uint64_t id[2]);
bool wfc_project_id_parse(const std::string& text, uint64_t id[2]);
// The identity file and a fresh one not yet in its place go (with the project's other files).
void wfc_project_id_remove(const std::string& folder);
// A deletion's identity in the folder (DELETE.ID), as wfc_project_id reads the project's: drawn
// fresh into id (false, and none left, when it cannot be written), read, removed (with one being
// made; nothing done when there is none).
bool wfc_deletion_id_draw(const std::string& folder, uint64_t id[2]);
WfcProjectId wfc_deletion_id(const std::string& folder);
void wfc_deletion_id_remove(const std::string& folder);
