// IRCG (table 81): the transfer record of one node beam: the node and its entry, and the
// element, piece and sub-girder entry that carry the beam. Written by the recognition
// program in the order it meets the node beams; read by its floor step and the element
// inspector.
#pragma once

#include <cstddef>
#include <cstdint>

struct Ircg {
  int16_t P[3];     // grid position of the node: x, y, level
  int16_t N;        // the node's node-beam entry, 0 or 1
  int16_t EP[3];    // grid position of the carrying element's span cell
  int16_t EN;       // piece index in that element (0 for a cantilever element)
  int16_t ECN;      // CGA entry in that piece (0 for a cantilever element)
  int16_t F;        // 1 a CGA entry of an existing piece, 0 a cantilever element
  uint8_t reserved[2];
};
static_assert(sizeof(Ircg) == 22);
static_assert(offsetof(Ircg, N) == 6);
static_assert(offsetof(Ircg, EP) == 8);
static_assert(offsetof(Ircg, EN) == 14);
static_assert(offsetof(Ircg, ECN) == 16);
static_assert(offsetof(Ircg, F) == 18);
