// Wall-group element table of the stress step: the beams split under the walls standing on
// them (KW_GSEPA with appended KW_FOG parts), the walls standing off the centre of the wall
// under them (KW_OVH), the end forces of stacked-wall chains and the seismic axial force of
// every wall with beams at its sides. Only the seismic case (2) of KW_FOW and KW_FOG changes.
//
// The routines work on one frame line's WT_ELM records held as one array, members named by
// their index in it. Records named by a member (member numbers, wall groups, overhangs, the
// links of a KW_GSEPA chain) are checked against their tables; one that is not there counts as
// absent.
#pragma once

#include <cstdint>

#include "common/storage/wfc_tables.h"
#include "common/tables/wt_ctl.h"
#include "common/tables/wt_elm.h"

// Record rec of table id into out: false, out unchanged, when rec lies outside the table or
// the read fails.
template <typename T>
bool wte_record(int16_t id, int32_t rec, T& out) {
  if (rec < 0 || rec >= wfc_rcnt(id)) return false;
  return wfc_read(id, rec, 1, &out) != -1;
}

// The WT_CTL records of a run, in a block of iimalloc.
struct WteLines {
  WtCtl* at = nullptr;
  int32_t count = 0;
};
// Reads every WT_CTL record. 0 (count 0 when they cannot be read); -1 with "WCT malloc
// error\n" in the run log when there are none or no room for them.
int wte_read_lines(WteLines& lines);
void wte_release_lines(WteLines& lines);
// The members of one line in a block of iimalloc (the caller frees it); nullptr with error
// 24000 and "wte malloc error n(%d)\n" in the run log when there is no room, nullptr without
// a word when the line names no members or records the table does not have.
WtElm* wte_read_members(const WtCtl& line);

// Builds the table over every line (the stress step passes 0). 0; -1 with error 24000 when
// the WT_CTL records cannot be had.
int wte_main(int mode);
// The WT_CTL records held by wte_main.
int wte_load_groups();
void wte_free_groups();

// The per-line routines, in the order wte_main runs them: wte_setup once, then per storey j
// from the highest down wte_gsepa (not for the highest), wte_ovh and wte_group_end_forces.
// Each returns 0. first is the line's first WT_ELM record, where changed members are written.

// Clears the no-transfer marks and pairs every wall that had one with the beam of the
// storey below carrying it, or else with each wall of the storey below whose top edge lies
// under its axis.
int wte_setup(WtElm* e, int16_t count, int32_t first);
// Splits the beams of storey j under their walls: two KW_FOG parts per wall, chained by
// KW_GSEPA records.
int wte_gsepa(WtElm* e, int32_t first, int j);
// The walls standing on the walls of storey j (KW_OVH, the moment passed on), then the axial
// force of every wall of storey j with beams at its sides.
int wte_ovh(WtElm* e, int16_t count, int32_t first, int j);
// Adds to s[0] and s[1] the axial forces brought to wall w by the walls standing on its left
// and right beam.
int wte_neighbour_force(const WtElm* e, int16_t count, int16_t w, double s[2]);
// Chains of walls stacked without beams between them: moments passed down, axial forces of
// the members of storey j, the rest of the moment into the beams under the lowest.
int wte_group_end_forces(WtElm* e, int16_t count, int j);
