// Common data set: 152 members in the structure ZCM2, one per record-file kind of the V8
// group of the current folder, held as tables (whole files), grids laid over the plan grid
// and the storeys, or row arrays. Every record is opaque data of its kind's size.
#pragma once

// The members in the order of ZCM2: X(field, member, kind, element bytes, shape, tag,
// ALLOC's tag when it differs, word of the allocation-failure line, flags, extents).
// Shapes: T table, G grid, R row array. Flags: kCm2Alloc the member has an ALLOC mode,
// kCm2ReportEmpty its ALLOC with nz below 1 prints the missing-file line, kCm2Silent its
// READ of an empty file prints nothing. Extents name the member's grid or row layout.
#define VERTA_ZCM2(X)                                                                         \
  X(CNEL, 18, 127, 328, T, "FCNEL", nullptr, "frmdset", kCm2Alloc, none)                      \
  X(CNT, 19, 121, 48, T, "FCNT", nullptr, "frmdset", kCm2Alloc, none)                         \
  X(BSP, 77, 79, 88, T, "FBSP", nullptr, "frmdset", 0, none)                                  \
  X(BSL, 78, 99, 348, T, "FBSL", nullptr, "frmdset", 0, none)                                 \
  X(BML, 79, 38, 56, T, "FBML", nullptr, "frmdset", 0, none)                                  \
  X(SWL, 80, 41, 104, T, "FSWL", nullptr, "frmdset", 0, none)                                 \
  X(SPL, 81, 43, 324, T, "FSPL", nullptr, "frmdset", 0, none)                                 \
  X(JZAK, 82, 179, 72, T, "FJZAKU", nullptr, "frmdset", kCm2Alloc, none)                      \
  X(WWL, 21, 81, 68, T, "WWL", nullptr, "frmdset", 0, none)                                   \
  X(WLL, 22, 83, 104, T, "WLL", nullptr, "frmdset", 0, none)                                  \
  X(BOW, 23, 77, 184, T, "FBOW", nullptr, "frmdset", 0, none)                                 \
  X(SOW, 24, 78, 248, T, "FSOW", nullptr, "frmdset", 0, none)                                 \
  X(CWD, 25, 67, 64, T, "FCWD", nullptr, "frmdset", 0, none)                                  \
  X(CSW, 26, 68, 128, T, "FCSW", nullptr, "frmdset", 0, none)                                 \
  X(CGD, 27, 51, 100, T, "FCGD", nullptr, "frmdset", 0, none)                                 \
  X(CBMQ, 28, 122, 248, T, "FCBMQ", nullptr, "frmdset", kCm2Alloc, none)                      \
  X(GCMQ, 29, 123, 1016, T, "FGCMQ0", "FGCMQ", "frmdset", kCm2Alloc, none)                    \
  X(CNF, 30, 125, 232, T, "FCNF", nullptr, "frmdset", kCm2Alloc, none)                        \
  X(HKOU, 31, 7, 160, T, "HKOU", nullptr, "frmdset", 0, none)                                 \
  X(WSL, 32, 82, 24, T, "WSL", nullptr, "frmdset", 0, none)                                   \
  X(KJM, 33, 18, 1328, T, "KJM", nullptr, "frmdset", 0, none)                                 \
  X(wad, 132, 60, 24, R, "wad", nullptr, "kdset", 0, kRowsLinesNz)                            \
  X(CCO, 34, 53, 44, T, "cco", nullptr, "frmdset", 0, none)                                   \
  X(GCO, 35, 55, 44, T, "gco", nullptr, "frmdset", 0, none)                                   \
  X(OWD, 38, 65, 32, G, "OWD", nullptr, "kdset", 0, kGridOwd)                                 \
  X(KRL, 83, 177, 24, T, "krl", nullptr, "frmdset", 0, none)                                  \
  X(AAB, 84, 178, 24, T, "aab", nullptr, "frmdset", 0, none)                                  \
  X(PLOS, 85, 33, 40, R, "PLOS", nullptr, "kdset", 0, kRowsLinesLevels)                       \
  X(OLD, 86, 59, 40, R, "old", nullptr, "kdset", 0, kRowsOld)                                 \
  X(WHQX, 39, 131, 8, R, "WHQX", nullptr, "kdset", kCm2Alloc, kRowsWhqx)                      \
  X(WHQY, 75, 131, 8, R, "WHQY", nullptr, "kdset", kCm2Alloc, kRowsWhqy)                      \
  X(WHQT, 76, 131, 8, R, "WHQT", nullptr, "kdset", kCm2Alloc, kRowsWhqt)                      \
  X(CRG, 36, 153, 332, T, "crg", "FCRG", "frmdset", kCm2Alloc, none)                          \
  X(GRG, 37, 152, 168, T, "grg", nullptr, "frmdset", kCm2Alloc, none)                         \
  X(FLR, 40, 132, 4004, T, "flr", "FFLR", "frmdset", kCm2Alloc | kCm2Silent, none)            \
  X(FCX, 41, 133, 320, G, "FOCCX", nullptr, "kdset", kCm2Alloc, kGridXNodesStoreys)           \
  X(FCY, 42, 154, 320, G, "FOCCY", nullptr, "kdset", kCm2Alloc, kGridYNodesStoreys)           \
  X(FGX, 43, 134, 320, G, "FOCGX", nullptr, "kdset", kCm2Alloc, kGridXSpansLevels)            \
  X(FGY, 44, 155, 320, G, "FOCGY", nullptr, "kdset", kCm2Alloc, kGridYSpansLevels)            \
  X(FBX, 45, 135, 140, G, "FOCBX", nullptr, "kdset", kCm2Alloc, kGridXSpansStoreys)           \
  X(FBY, 46, 156, 140, G, "FOCBY", nullptr, "kdset", kCm2Alloc, kGridYSpansStoreys)           \
  X(FWX, 47, 136, 316, G, "FOCWX", nullptr, "kdset", kCm2Alloc, kGridXSpansStoreys)           \
  X(FWY, 48, 157, 316, G, "FOCWY", nullptr, "kdset", kCm2Alloc, kGridYSpansStoreys)           \
  X(FRX, 49, 137, 96, G, "FOCRX", nullptr, "kdset", kCm2Alloc, kGridXNodesLevels)             \
  X(FRY, 50, 158, 96, G, "FOCRY", nullptr, "kdset", kCm2Alloc, kGridYNodesLevels)             \
  X(FDX, 51, 138, 140, G, "FOCDX", nullptr, "kdset", kCm2Alloc, kGridXNodesLevels)            \
  X(FDY, 52, 159, 140, G, "FOCDY", nullptr, "kdset", kCm2Alloc, kGridYNodesLevels)            \
  X(FKX, 53, 139, 56, G, "FOCKX", nullptr, "kdset", kCm2Alloc, kGridXNodesLevels)             \
  X(FKY, 54, 160, 56, G, "FOCKY", nullptr, "kdset", kCm2Alloc, kGridYNodesLevels)             \
  X(LO1, 55, 140, 68, T, "lo1", nullptr, "cm2dset", kCm2Alloc, none)                          \
  X(LO2, 56, 141, 672, R, "LOC2", nullptr, "kdset", kCm2Alloc, kRowsLinesNz)                  \
  X(LO3, 57, 142, 516, R, "LOC3", nullptr, "kdset", kCm2Alloc, kRowsLinesNz)                  \
  X(LO4, 58, 143, 72, R, "LOC4", nullptr, "kdset", kCm2Alloc, kRowsLinesNz)                   \
  X(SGX, 63, 145, 64, G, "SLVGX", nullptr, "kdset", kCm2Alloc, kGridXSpansLevels)             \
  X(SGY, 64, 166, 64, G, "SLVGY", nullptr, "kdset", kCm2Alloc, kGridYSpansLevels)             \
  X(SCX, 61, 144, 88, G, "SLVCX", nullptr, "kdset", kCm2Alloc, kGridXSpansLevels)             \
  X(SCY, 62, 165, 88, G, "SLVCY", nullptr, "kdset", kCm2Alloc, kGridYSpansLevels)             \
  X(SWX, 65, 147, 56, G, "SLVWX", nullptr, "kdset", kCm2Alloc, kGridXSpansLevels)             \
  X(SWY, 66, 168, 56, G, "SLVWY", nullptr, "kdset", kCm2Alloc, kGridYSpansLevels)             \
  X(SBX, 67, 146, 56, G, "SLVBX", nullptr, "kdset", kCm2Alloc, kGridXSpansLevels)             \
  X(SBY, 68, 167, 56, G, "SLVBY", nullptr, "kdset", kCm2Alloc, kGridYSpansLevels)             \
  X(SPX, 69, 151, 136, G, "SLVPX", nullptr, "kdset", kCm2Alloc, kGridXSpansLevels)            \
  X(SPY, 70, 172, 136, G, "SLVPY", nullptr, "kdset", kCm2Alloc, kGridYSpansLevels)            \
  X(SCMX, 71, 149, 112, G, "SLVCMX", nullptr, "kdset", kCm2Alloc, kGridXSpansLevels)          \
  X(SCMY, 72, 170, 112, G, "SLVCMY", nullptr, "kdset", kCm2Alloc, kGridYSpansLevels)          \
  X(SGMX, 73, 150, 112, G, "SLVGMX", nullptr, "kdset", kCm2Alloc, kGridXSpansLevels)          \
  X(SGMY, 74, 171, 112, G, "SLVGMY", nullptr, "kdset", kCm2Alloc, kGridYSpansLevels)          \
  X(CMQ2, 93, 128, 104, T, "cmq2", nullptr, "frmdset", kCm2Alloc | kCm2ReportEmpty, none)     \
  X(SEN_M, 87, 5, 128, T, "sen_m", nullptr, "frmdset", 0, none)                               \
  X(JYU_M, 88, 6, 136, T, "jyu_m", nullptr, "frmdset", 0, none)                               \
  X(BOLT_M, 90, 3, 192, T, "bolt_m", nullptr, "frmdset", 0, none)                             \
  X(JOINT_M, 91, 4, 172, T, "joint_m", nullptr, "frmdset", 0, none)                           \
  X(SUM_M, 92, 8, 160, T, "sum_m", nullptr, "frmdset", 0, none)                               \
  X(DAN, 94, 23, 268, T, "dan", nullptr, "frmdset", 0, none)                                  \
  X(GKAI, 95, 30, 280, T, "gkai", nullptr, "frmdset", 0, none)                                \
  X(MBG, 96, 180, 232, T, "mbg", nullptr, "frmdset", 0, none)                                 \
  X(SPGDX, 97, 72, 64, R, "spGdx", nullptr, "kdset", 0, kRowsYLevels)                         \
  X(SPGDY, 98, 80, 64, R, "spGdy", nullptr, "kdset", 0, kRowsXLevels)                         \
  X(SPGUX, 99, 94, 64, R, "spGux", nullptr, "kdset", 0, kRowsYLevels)                         \
  X(SPGUY, 100, 95, 64, R, "spGuy", nullptr, "kdset", 0, kRowsXLevels)                        \
  X(SPGKO, 120, 97, 64, T, "spGko", nullptr, "frmdset", 0, none)                              \
  X(JOILK, 101, 26, 16, T, "joilk", nullptr, "frmdset", 0, none)                              \
  X(GRCL, 102, 89, 48, T, "Grcl", nullptr, "frmdset", kCm2Alloc, none)                        \
  X(GRSL, 103, 90, 32, R, "Grsl", nullptr, "kdset", kCm2Alloc, kRowsGrsl)                     \
  X(SRL, 104, 42, 32, T, "srl", nullptr, "frmdset", 0, none)                                  \
  X(GLB, 105, 98, 32, T, "glb", nullptr, "frmdset", 0, none)                                  \
  X(RCG, 106, 183, 1268, T, "rcG", nullptr, "frmdset", kCm2Alloc, none)                       \
  X(RCGK, 107, 184, 1672, T, "rcGk", nullptr, "frmdset", kCm2Alloc, none)                     \
  X(RCG2, 108, 185, 464, T, "rcG2", nullptr, "frmdset", kCm2Alloc, none)                      \
  X(SRCG, 109, 186, 3368, T, "srcG", nullptr, "frmdset", kCm2Alloc, none)                     \
  X(SRCGK, 110, 187, 4336, T, "srcGk", nullptr, "frmdset", kCm2Alloc, none)                   \
  X(SSG, 111, 188, 4420, T, "ssG", nullptr, "frmdset", kCm2Alloc, none)                       \
  X(SSGK, 112, 189, 3364, T, "ssGk", nullptr, "frmdset", kCm2Alloc, none)                     \
  X(CKAI, 113, 31, 212, T, "ckai", nullptr, "frmdset", 0, none)                               \
  X(MBC, 114, 181, 288, T, "mbc", nullptr, "frmdset", 0, none)                                \
  X(STC, 115, 66, 28, R, "stc", nullptr, "kdset", 0, kRowsPanelsNodes)                        \
  X(SPCDX, 116, 36, 64, R, "spCdx", nullptr, "kdset", 0, kRowsYStoreys)                       \
  X(SPCDY, 117, 69, 64, R, "spCdy", nullptr, "kdset", 0, kRowsXStoreys)                       \
  X(SPCUX, 118, 92, 64, R, "spCux", nullptr, "kdset", 0, kRowsYStoreys)                       \
  X(SPCUY, 119, 93, 64, R, "spCuy", nullptr, "kdset", 0, kRowsXStoreys)                       \
  X(SPCKO, 121, 96, 64, T, "spCko", nullptr, "frmdset", 0, none)                              \
  X(CRCL, 122, 87, 44, T, "Crcl", nullptr, "frmdset", kCm2Alloc, none)                        \
  X(CRCLTS, 392, 539, 44, T, "Crclts", nullptr, "frmdset", kCm2Alloc, none)                   \
  X(CRSL, 123, 88, 32, R, "Crsl", nullptr, "kdset", kCm2Alloc, kRowsCrsl)                     \
  X(RCC, 124, 190, 1736, T, "rcC", nullptr, "frmdset", kCm2Alloc, none)                       \
  X(RCCK, 125, 191, 2128, T, "rcCk", nullptr, "frmdset", kCm2Alloc, none)                     \
  X(RCC2, 126, 192, 596, T, "rcC2", nullptr, "frmdset", kCm2Alloc, none)                      \
  X(SRCC, 127, 193, 2012, T, "srcC", nullptr, "frmdset", kCm2Alloc, none)                     \
  X(SRCCK, 128, 194, 2240, T, "srcCk", nullptr, "frmdset", kCm2Alloc, none)                   \
  X(SSC, 129, 195, 2340, T, "ssC", nullptr, "frmdset", kCm2Alloc | kCm2Silent, none)          \
  X(SSK, 130, 196, 1636, T, "ssCk", nullptr, "frmdset", kCm2Alloc, none)                      \
  X(ssBk, 131, 197, 2, T, "ssBk", nullptr, "frmdset", kCm2Alloc, none)                        \
  X(WJS, 133, 62, 44, T, "WJS", nullptr, "frmdset", 0, none)                                  \
  X(dlk, 134, 61, 36, T, "dlk", nullptr, "frmdset", 0, none)                                  \
  X(fsb, 135, 63, 84, R, "fsb", nullptr, "kdset", 0, kRowsPanelsNodes)                        \
  X(hkf, 136, 64, 32, T, "hkf", nullptr, "frmdset", 0, none)                                  \
  X(ccmq, 137, 124, 200, T, "ccmq", nullptr, "frmdset", kCm2Alloc, none)                      \
  X(csc, 138, 52, 140, T, "csc", nullptr, "frmdset", 0, none)                                 \
  X(csd, 139, 54, 116, T, "csd", nullptr, "frmdset", 0, none)                                 \
  X(brl, 140, 84, 52, T, "brl", nullptr, "frmdset", 0, none)                                  \
  X(CNE, 141, 126, 156, R, "CNE", nullptr, "kdset", kCm2Alloc, kRowsLinesLevels)              \
  X(FCPD, 143, 50, 24, T, "FCPD", nullptr, "frmdset", 0, none)                                \
  X(FCSP, 144, 85, 48, T, "FCSP", nullptr, "frmdset", 0, none)                                \
  X(FGSP, 145, 91, 48, T, "FGSP", nullptr, "frmdset", 0, none)                                \
  X(ODWD, 147, 161, 32, T, "ODWD", nullptr, "frmdset", kCm2Alloc, none)                       \
  X(FGCMQW, 148, 162, 96, T, "FGCMQW", nullptr, "frmdset", kCm2Alloc, none)                   \
  X(usen, 210, 210, 48, T, "usen", nullptr, "cm2dset", 0, none)                               \
  X(focckx, 221, 221, 624, T, "focckx", nullptr, "cm2dset", kCm2Alloc | kCm2ReportEmpty, none) \
  X(foccky, 222, 222, 624, T, "foccky", nullptr, "cm2dset", kCm2Alloc | kCm2ReportEmpty, none) \
  X(focgbx, 223, 223, 936, T, "focgbx", nullptr, "cm2dset", kCm2Alloc | kCm2ReportEmpty, none) \
  X(focgby, 224, 224, 936, T, "focgby", nullptr, "cm2dset", kCm2Alloc | kCm2ReportEmpty, none) \
  X(bahyo, 212, 212, 104, T, "bahyo", nullptr, "cm2dset", kCm2Alloc | kCm2ReportEmpty, none)   \
  X(bma, 214, 214, 12408, T, "bma", nullptr, "cm2dset", kCm2Alloc | kCm2ReportEmpty, none)     \
  X(cout, 215, 215, 628, T, "cout", nullptr, "cm2dset", kCm2Alloc | kCm2ReportEmpty, none)     \
  X(srcb, 216, 216, 720, T, "srcb", nullptr, "cm2dset", kCm2Alloc | kCm2ReportEmpty, none)     \
  X(baiti, 213, 213, 292, R, "baiti", nullptr, "kdset", kCm2Alloc, kRowsPanelsNodes)          \
  X(rcg12, 217, 217, 612, T, "rcg12", nullptr, "frmdset", kCm2Alloc, none)                    \
  X(rcgk12, 218, 218, 132, T, "rcgk12", nullptr, "frmdset", kCm2Alloc, none)                  \
  X(rcg22, 219, 219, 136, T, "rcg22", nullptr, "frmdset", kCm2Alloc, none)                    \
  X(rcc12, 225, 225, 700, T, "rcc12", nullptr, "frmdset", kCm2Alloc, none)                    \
  X(rcck12, 226, 226, 704, T, "rcck12", nullptr, "frmdset", kCm2Alloc, none)                  \
  X(rcc22, 227, 227, 348, T, "rcc22", nullptr, "frmdset", kCm2Alloc, none)                    \
  X(cog, 359, 359, 108, T, "cog", nullptr, "cm2dset", kCm2Alloc | kCm2ReportEmpty, none)       \
  X(coc, 360, 360, 176, T, "coc", nullptr, "cm2dset", kCm2Alloc | kCm2ReportEmpty, none)       \
  X(COND, 361, 361, 156, G, "COND", nullptr, "cmtdset", kCm2Alloc, kGridStoreyNodes)          \
  X(CORA, 362, 362, 16, G, "CORA", nullptr, "cmtdset", kCm2Alloc, kGridStoreyNodes)           \
  X(cotrx, 363, 363, 36, T, "cotrx", nullptr, "cm2dset", kCm2Alloc | kCm2ReportEmpty, none)    \
  X(cotry, 364, 364, 36, T, "cotry", nullptr, "cm2dset", kCm2Alloc | kCm2ReportEmpty, none)    \
  X(cgj, 369, 369, 788, T, "cgj", nullptr, "cm2dset", kCm2Alloc | kCm2ReportEmpty, none)       \
  X(FOCKX2, 385, 385, 72, G, "FOCKX2", nullptr, "kdset", kCm2Alloc, kGridXNodesLevels)        \
  X(FOCKY2, 386, 386, 72, G, "FOCKY2", nullptr, "kdset", kCm2Alloc, kGridYNodesLevels)        \
  X(LO5, 228, 228, 516, R, "LOC5", nullptr, "kdset", kCm2Alloc, kRowsLinesNz)

// The slots: a table's block, a row array (uint8_t**) or a grid (uint8_t***), or none.
struct Zcm2 {
// Each row of the list becomes one untyped pointer named by its first argument, so X(CNEL, 18,
// 127, ...) yields void* CNEL; and the variadic part swallows the rest. Because those arguments
// are dropped by the preprocessor, the shape letters, flags and extent names need no definition at
// this point; another expansion that does use them must have them in scope. The slot carries no
// trace of its shape: code that reads through it has to cast to the block, uint8_t** or uint8_t***
// that the row's T, R or G calls for.
#define VERTA_ZCM2_FIELD(field, ...) void* field;
  // Slots follow the order of the rows, not the member numbers: CNEL (18) and CNT (19) are
  // followed by BSP (77), and LO5 (228) comes last, after FOCKY2 (386). A slot's position
  // therefore cannot be computed from its member number; that mapping has to go through the list.
  // Moving a row moves its slot and changes the layout for all code that was built against the
  // structure.
  VERTA_ZCM2(VERTA_ZCM2_FIELD)
#undef VERTA_ZCM2_FIELD
};
// The structure holds nothing but pointers, so its size is the row count times the pointer size:
// 152 * 8 = 1216 bytes where pointers take 8. Adding or dropping a row without changing the 152
// stops the build here. The check sees the count alone; two swapped rows, or a row with a wrong
// kind or element size, pass it.
static_assert(sizeof(Zcm2) == 152 * sizeof(void*));

// The program-wide structure of the set.
extern Zcm2 ZCM2;

// The loader: nx, ny (spans), nz (storeys; in ALLOC of a table the number of records), the
// member number and the mode (1 READ, 2 ALLOC, 0 FREE; any other mode does nothing). READ
// loads a member whose slot is none (a table its whole file, bahyo at least nz records;
// nothing when the file is empty); ALLOC gives a member with an ALLOC mode zero-filled
// storage; FREE releases. 0, or -1 when storage ran out (the slot stays none); a member
// number the mode does not know is reported.
int cm2dset(int nx, int ny, int nz, int member, int mode);
// The dump of 109 slots. 0.
int ds_dump_cm2();
// Releases every slot's array and sets the slot to none. 0.
int ds_clear2();

// A member's slot (null for a number that names no member).
void** cm2_slot(int member);
// Whether the member has an ALLOC mode; its kind and element bytes (-1 and 0 for none).
bool cm2_has_alloc(int member);
// The kind is the number of the record file and is a different numbering from the members,
// although the two coincide for many later rows such as usen (210, 210). Member 77 is BSP with
// kind 79, while kind 77 belongs to BOW, member 23, so passing one number for the other selects a
// different file without any error. A kind does not lead back to one member either: WHQX, WHQY and
// WHQT share kind 131.
int cm2_kind(int member);
// The size is that of one element, not of the member's whole storage: ten CNEL records take 10 *
// 328 = 3280 bytes. For row arrays and grids it is the size of one record at the end of the
// pointer levels, not of a row or a plane. A caller that divides by the result must first rule out
// the 0 of an unknown number.
int cm2_rsize(int member);

// Releases every slot (ds_clear2 and tests).
void cm2_reset();
