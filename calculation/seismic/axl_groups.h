// Node-group sub-models of the axial-force step: where girders meet at a node without a
// column, the end loads they bring there are shared among the supported girder ends around
// it by a small spring model (a spring 1/L per girder, L in m, and a ground spring of 1000
// at every supported end), solved with its own Gauss-Jordan inversion. The cantilever roots
// without a column are shared among the girders at the root node the same way. The nodes of
// the models are kept in KW_MTD.
#pragma once

#include <cstdint>
#include <vector>

#include "common/tables/kw_kjg.h"
#include "common/tables/kw_mtd.h"

constexpr int kAxlGroupMost = 63;       // node entries and links a group may hold
constexpr int kAxlCantileverModel = 10;  // node entries and links of a cantilever model

// A girder between two node entries of a model.
struct AxlLink {
  int16_t S = 0;   // index of its first node entry
  int16_t E = 0;   // index of its second node entry
  int32_t L = 0;   // length of the girder line, mm
  int32_t rec = 0; // the girder line's KW_KJG record
};

// A member meeting a node: its span cell relative to the node and which end of its element
// touches the node (0 its first piece, 1 its last).
struct AxlMember {
  int dx = 0, dy = 0, e = 0;
};

// The node counter of the program run: 0 at the start, never reset by the step.
struct AxlGroupState {
  int32_t counter = 0;
  int32_t level_nx = 0;                // the joint numbers of the level being processed,
  std::vector<int32_t> joints;         // by grid position (y * nx + x), 0 for none
};

AxlGroupState& axl_group_state();
// The counter back to 0 and no joints (tests: a fresh program).
void axl_reset_groups();

// The cantilever pass of level z on the table set of the mode: every cantilever root
// without a column. 0.
int axl_second_pass(int16_t z, int mode);
// The cantilever of piece c at (x, y, z): its root loads shared among the girders at the
// root node, each share added at the girder's far end, or as a point load on the girder line
// passing through the node.
void axl_second_pass_core(int16_t x, int16_t y, int16_t z, int c);

// The node groups of level z: joints accepted, each group of joints built, solved and
// written back. 0.
int axl_node_groups(int16_t z, int mode);
// 1 when the node at (x, y, z) is a joint (girders meet there without a column and without
// merely passing straight through); then its girder ends are gathered into its KW_MTD record
// (number counter + 1) and marked handed on. 0 otherwise.
int axl_node_accept(int16_t x, int16_t y, int16_t z);
// Builds, solves and writes back the group of the joint at (x, y, z). 0; -1 with error 9103
// when the group outgrows its lists (nothing solved or written).
int axl_group_solve(int16_t x, int16_t y, int16_t z);
// Expands the joint of node entry w at (x, y, z): its girders, their far ends as new node
// entries (or known joints) and links. Appends the positions to search further with their
// entry indexes. The number of new points; -1 with error 9103 on overflow.
struct AxlSearchPoint {
  int16_t x = 0, y = 0;
  int index = 0;
};
int axl_group_build(int16_t z, int w, int16_t x, int16_t y, std::vector<KwMtd>& nodes, std::vector<AxlLink>& links,
                    std::vector<AxlSearchPoint>& points);
// From the element at (ex, ey, z) next to the joint at (jx, jy), along its line away from
// the joint, the first node (or merge partner) holding a joint number: 0 with its position
// in found, -1 when there is none.
int axl_next_joint(int16_t jx, int16_t jy, int16_t ex, int16_t ey, int16_t z, AxlSearchPoint& found);
// The node a merged node at (x, y, z) is merged with (itself when it is not merged).
void axl_merge_partner(int16_t& x, int16_t& y, int16_t z);
// The members meeting the node at (x, y, z), merged neighbours included (four or six).
std::vector<AxlMember> axl_group_members(int16_t x, int16_t y, int16_t z);
// Load transfer between girder end e of rec and a node entry: mode 0 adds the end into the
// entry, mode 1 replaces the end by the entry, mode 2 adds the entry into the end.
void axl_group_move_loads(int mode, int e, KwMtd& entry, KwKjg& rec);

// Solves the spring model of n entries and m links for the 14 load components: afterwards
// a supported entry holds its reaction, every other entry 0. 0; 1 with error 9101 or 9102
// when the inversion or a product fails; -1 without memory.
int axl_solve_group(KwMtd* nodes, const AxlLink* links, int n, int m, int components);

// Inverts the a x a matrix of the given rows in place by Gauss-Jordan elimination with row
// pivoting (b = a). 0; 1 with error 9103 for a size outside 2 to 63; -1 when a column has no
// pivot above 1e-6 (singular) or without memory.
int mtx_invert(double* const* rows, int a, int b);
// C = A B for A of m x n, B of n x q and C of m x q, each given by its rows. 0; -1 for a size
// of 0 or less, or with error 9000 without memory.
int mtx_product3(const double* const* a, const double* const* b, double* const* c, int m, int n, int q);
