// GL_ELM (table 71): one girder line, a run of girder-type pieces along one grid line at one
// level that the calculation treats as one continuous girder.
#pragma once

#include <cstddef>
#include <cstdint>

struct GlElm {
  int32_t L[3];      // length, least depth and width of the line, mm
  int32_t FRD;       // girder load record (KW_KJG): the record's own number
  int16_t MD_L[2];   // end lengths at the start and at the end of the line, mm; 0 none
  uint8_t reserved[16];
};
static_assert(sizeof(GlElm) == 36);
static_assert(offsetof(GlElm, FRD) == 12);
static_assert(offsetof(GlElm, MD_L) == 16);
static_assert(offsetof(GlElm, reserved) == 20);
