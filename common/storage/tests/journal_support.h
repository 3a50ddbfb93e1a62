// Reading a rollback journal in tests: where its counted entries begin.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "common/tables/journal.h"

namespace journal_test {

// The offsets of the entries a whole journal holds, each after the one before and its bytes;
// empty when the journal is shorter than its head or its head does not count its own bytes
// and entries.
inline std::vector<size_t> entry_starts(const std::string& journal) {
  JournalHead head;
  if (journal.size() < sizeof head) return {};
  std::memcpy(&head, journal.data(), sizeof head);
  if (static_cast<int64_t>(journal.size()) != head.bytes) return {};
  std::vector<size_t> starts;
  // From version 5 on the entries follow the content of the tables.
  for (size_t at = head.version >= kJournalVersion ? static_cast<size_t>(kJournalEntriesAt) : sizeof head;
       at + sizeof(JournalEntry) <= journal.size();) {
    JournalEntry e;
    std::memcpy(&e, journal.data() + at, sizeof e);
    starts.push_back(at);
    at += sizeof e + (e.kind == kJournalBytes ? static_cast<size_t>(e.length) : 0);
  }
  if (static_cast<int64_t>(starts.size()) != head.entries) return {};
  return starts;
}

// Whether two journals are the same journal, as the head and the entries say: a replay or a
// set-aside under way marks it in the journal's content of the tables (replaying, aside), which
// is left out.
inline bool same_journal(std::string a, std::string b) {
  const size_t from = static_cast<size_t>(kJournalSumsAt) + offsetof(JournalSums, replaying);
  const size_t to = static_cast<size_t>(kJournalSumsAt) + offsetof(JournalSums, slots);
  for (std::string* j : {&a, &b})
    if (j->size() >= to) std::fill(j->begin() + static_cast<ptrdiff_t>(from), j->begin() + static_cast<ptrdiff_t>(to), '\0');
  return a == b;
}

}  // namespace journal_test
