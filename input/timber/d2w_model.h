// Timber model: the in-memory image of a timber-house data file (.D2W), its record types,
// the seven storage arrays beside it and the access paths into them. One model lives for
// the whole program run; every load zero-fills it before reading.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Limits of the model.
constexpr int kD2wStoreys = 4;          // storeys 0-3
constexpr int kD2wMembers = 500;        // members of one kind on one storey
constexpr int kD2wKinds = 7;            // rows of member_count
constexpr int kD2wAreas = 10;           // simplified-calculation areas a storey
constexpr int kD2wDesigns = 2000;       // beam calculation designations
constexpr int kD2wGrid = 52;            // grid positions a direction (0-51)
constexpr int kD2wSpans = 64;           // span names and lengths a direction
constexpr int kD2wCopies = 6;           // copies of bearing walls, results and node forces
constexpr int kD2wBlocks = 5;           // result blocks a copy
constexpr int kD2wLines = 50;           // result lines a direction
constexpr int kD2wNodeForces = 1024;    // node axial-force records a copy
constexpr int kD2wTextSize = 128;       // most text fields
constexpr int kD2wFigureSize = 320;     // a buffer for one figure: "%.2f" of any double fits

// One cell of the groups general, height, design and wind: a 32-bit integer or a 32-bit
// real, as the conversion that fills it says.
union D2wCell {
  int32_t i;
  float r;
};
static_assert(sizeof(D2wCell) == 4);

// ---- Member records (kinds 0 to 6 of member_count) ----

struct ColumnRecord {
  int16_t cc1, cc2;  // a negative cc1 marks a deleted record
  float cc3;
  int16_t cc5, cc8;
  float cc6, cc7, cc12, cc11, cc9, cc10;
  int16_t cc4;
  int16_t flags;     // bit 0: the column's flag of the advanced calculation
  int16_t kc_i[20];
  int16_t k2c_i[20];
  int16_t k3c_i[40];
  float kc_r[40];
  float k2c_r[20];
  float k3c_r[100];
};
static_assert(offsetof(ColumnRecord, cc4) == 36 && offsetof(ColumnRecord, kc_i) == 40);
static_assert(sizeof(ColumnRecord) == 8 + 4 + 24 + 4 + 160 + 640);

// Beams and foundation beams share one layout.
struct BeamRecord {
  int16_t head[6];
  int16_t res_i[60];
  float res_r[60];
};
static_assert(sizeof(BeamRecord) == 12 + 120 + 240);
using FoundationBeamRecord = BeamRecord;

struct BearingWallRecord {
  int16_t tw_i[4];  // a negative tw_i[0] marks a deleted record
  float tw_r;
  int16_t kt_i[24];
  int16_t kt2_i[40];
  float kt_r[40];
  float kt2_r[40];
};
static_assert(sizeof(BearingWallRecord) == 8 + 4 + 48 + 80 + 160 + 160);

struct WallRecord {
  int16_t ww_i[4];  // a negative ww_i[0] marks a deleted record
  int16_t kw_i[22];
  float kw_r[40];
};
static_assert(sizeof(WallRecord) == 8 + 44 + 160);

// A beam calculation designation: the values of one SG line and its six SG2 lines.
struct BeamDesignRecord {
  int16_t sg_i[9];
  float sg_r[5];
  int16_t sg2_i[59];
  float sg2_r[61];
};

struct SimpleAreaRecord {
  int16_t kan_i[8];
  float kan_r[4];
};
static_assert(sizeof(SimpleAreaRecord) == 32);

// ---- Grid tables ----

// Words 40 to 43 of a node are the multipliers and the brace layout of the rectangle
// sections; the node move follows the words.
constexpr int kD2wNodeWords = 48;
constexpr int kD2wFloorRoofMultiplier = 40;
constexpr int kD2wHbraceMultiplier = 41;
constexpr int kD2wHbraceLayout = 42;
constexpr int kD2wHbraceMultiplierY = 43;

struct GridNode {
  int16_t word[kD2wNodeWords];
  double move_x;
  double move_y;
};
static_assert(offsetof(GridNode, move_x) == 96 && offsetof(GridNode, move_y) == 104);

struct FloorCell {
  int16_t c[3];  // 0 the floor value, 2 the joist-less floor value
};
static_assert(sizeof(FloorCell) == 6);

// ---- Master tables ----

struct JointTypeRecord {
  float a, b, c;
  int16_t number;
  int16_t flag;
  char name[4];
  char text[512];
  char text2[128];
};

struct BraceRecord {
  int16_t number;
  int16_t kind;
  char code[8];
  char name[128];
  float factor;
};

struct ColumnJointRecord {
  int16_t number;
  int16_t kind;
  char code[8];
  char name[128];
  float a, b, c;
};

struct FloorJointRecord {
  int16_t number;
  int16_t kind;
  char code[8];
  char name[128];
};

struct YbsiyouRecord {
  float r[5];
  int16_t number;
  int16_t value1;
  int16_t value2;
  char name[128];
};

struct GirthJointRecord {
  int16_t number;
  char code[8];
  char text1[128];
  char text2[128];
};

struct WallFaceRecord {
  float value;
  int16_t number;
  char name[66];
};

struct OpeningRecord {
  float r[3];
  char code[16];
  char name[64];
};

struct RoomRecord {
  char name[256];
  int32_t cell[20];  // 16-bit values in 32-bit cells
  float real[16];
};

struct FoundationListRecord {
  char text[8][128];
  int16_t i[80];
  float r[80];
};

// Whole-building result sets, built on the heap.
struct SlabResultRecord {
  int16_t word[36];
  float real[43];
};
struct WallLineResultRecord {
  int16_t word[28];
  float real[19];
};
struct AtticResultRecord {
  int16_t word;
  float real[19];
};

// ---- Foundation and placement tables ----

struct Z3SpecRecord {
  char text[10][128];
  int32_t num[40];  // 16-bit values in 32-bit cells
  float real[60];
};

struct FoundationRecord {
  int32_t ki_head;
  int32_t ki_i[2];
  float ki_r[3];
  float ki_r2[7];
  char ki_name[10][32];
  float ki_row_a[10];
  float ki_row_b[10];
  float ki_r3[5];
  float ki_pair[10][2];
};

struct GroundBeamRecord {
  int32_t gb_i[2];
  float gb_r[6];
  int32_t gb2_i[80];  // 16-bit values in 32-bit cells
  float gb2_r[80];
};

struct SillRecord {
  int32_t sill_i[2];
  float sill_r[5];
};

struct SecondaryMemberRecord {
  int32_t kind_lo;  // the combined code modulo 100
  int32_t sm_i;
  int32_t kind_hi;  // the combined code divided by 100
  float sm_r[5];
  float sm_r2[8];
};

struct BuildingData {
  int32_t syogen_i[3];
  float syogen_r[18];
  int32_t syogen_j[3];
};

// ---- Results ----

struct FloorResultBlock {
  int16_t block_i[64];
  float block_r[120];
  int16_t dir_i[2][32];
  float dir_r[2][120];
  int16_t line_i[2][kD2wLines][32];
  float line_r[2][kD2wLines][80];
  float part_r[2][4][16];
};
static_assert(offsetof(FloorResultBlock, block_r) == 128);

struct AxialTransferRecord {
  int16_t i[6];
  float r[4];
};

struct NodeForceRecord {
  int16_t n[3];  // storey, row and column, each from 1
  float r[57];
};

struct ColumnCheckRecord {
  float r[62];     // R0-R61
  int16_t i[4];    // I0-I3
  float r2[20];    // R62-R81
  int16_t i2[10];  // I4-I13
};

struct BeamCheckBlock {
  float b[91];
  int8_t g[4];
};

struct BeamCheckRecord {
  float r[128];    // R0-R127
  int16_t i[14];   // I0-I13
  int8_t f[4];
  int16_t i2[4];   // I14-I17
  BeamCheckBlock block[10];
};

struct WallShapeRecord {
  int16_t w[12];    // W0-W11
  char t[4][64];
  int16_t w2[2];    // W12, W13
  float r[25];
};

// ---- The model block ----

constexpr int kD2wGeneral = 26;
constexpr int kD2wHeight = 21;
constexpr int kD2wDesign = 52;
constexpr int kD2wWind = 72;

// The named cells that the weight figures read.
constexpr int kD2wSnowSwitch = 3;           // general, int
constexpr int kD2wSnowDepth = 17;           // general, real
constexpr int kD2wSnowUnitWeight = 18;      // general, real
constexpr int kD2wSnowUnitWeight2 = 19;     // general, real
constexpr int kD2wSnowLongTermPercent = 21; // general, real
constexpr int kD2wSnowSeismicPercent = 23;  // general, real
constexpr int kD2wFloor2Area = 18;          // height, real

struct TimberModel {
  char model_header[kD2wTextSize];
  char model_title[kD2wTextSize];
  char model_title_out[kD2wTextSize];

  int32_t member_count[kD2wKinds][6];

  D2wCell general[kD2wGeneral];
  int32_t storey_count;
  int32_t shape_flag;
  int32_t extra_storeys;
  int32_t shape_value;
  int32_t load_item_a[50];
  int32_t load_item_b[50];
  char span_name_x[kD2wSpans][8];
  char span_name_y[kD2wSpans][8];
  double span_x[kD2wSpans];
  double span_y[kD2wSpans];
  float tate_real_1;
  float tate_real_2;
  D2wCell height[kD2wHeight];
  D2wCell wind[kD2wWind];
  float wind_area[40];
  char load_text[40][kD2wTextSize];
  int32_t material_budget;
  int32_t material_line_count;
  char material_text[64][kD2wTextSize];
  D2wCell design[kD2wDesign];
  int32_t stress_count;
  char stress_name[16][kD2wTextSize];
  float stress_row[16][20];
  char checklist_text[62][kD2wTextSize];
  char checklist_note[2][kD2wTextSize];
  int32_t checklist_value[254];
  float checklist_real[2];
  int32_t beam_depth_count;
  float beam_depth[64];
  char general_text_0[128];
  char general_text_1[256];
  char general_text_2[128];
  char general_text_3[128];
  FoundationListRecord foundation_condition[50];
  FoundationListRecord manhole[50];

  JointTypeRecord joint_type[12];
  BraceRecord brace[30];
  BraceRecord brace_end[30];
  ColumnJointRecord column_joint[60];
  FloorJointRecord floor_joint[10];
  YbsiyouRecord ybsiyou_table[50];
  GirthJointRecord girth_joint[10];
  WallFaceRecord wall_face[64];
  OpeningRecord opening[64];
  RoomRecord room[kD2wStoreys][100];
  int32_t room_count[kD2wStoreys];
  int32_t slab_result_count[2][2];
  int32_t wall_line_result_count[2][2];
  int32_t attic_result_count[2][2];

  FoundationBeamRecord foundation_beam[kD2wMembers];
  Z3SpecRecord z3_wall_spec[100];
  Z3SpecRecord z3_wall_face[100];
  Z3SpecRecord z3_face_material[100];
  Z3SpecRecord z3_nail_pattern[100];
  int32_t placement_setting[14];
  FoundationRecord foundation;
  GroundBeamRecord ground_beam[10];
  SillRecord sill[10];
  SecondaryMemberRecord secondary_member[10];

  char qsk_title[32];
  float qsk1_2, qsk1_3, qsk1_4, qsk1_5;
  int32_t qsk1_6;
  int32_t qsk2_6, qsk2_8, qsk2_11;
  int32_t qsk3[6];  // qsk3_1 to qsk3_6
  BuildingData syogen;
  SimpleAreaRecord simple_area[kD2wStoreys][kD2wAreas];

  int16_t total_result_int[56];
  float total_result_real[20];
  FloorResultBlock result_store[kD2wCopies][kD2wBlocks];
  NodeForceRecord node_force_store[kD2wCopies][kD2wNodeForces];
  int32_t node_force_count;
  int32_t axial_transfer_count;
  int32_t column_check_count;
  int32_t beam_check_count;
  int32_t wall_shape_count;
};

// The seven storage arrays beside the model.
struct D2wStorage {
  GridNode nodes[kD2wStoreys][kD2wGrid][kD2wGrid];
  FloorCell floor_cells[kD2wStoreys][kD2wGrid][kD2wGrid];
  ColumnRecord columns[kD2wStoreys][kD2wMembers];
  BeamRecord beams[kD2wStoreys][kD2wMembers];
  BearingWallRecord bearing_walls[kD2wCopies][kD2wStoreys][kD2wMembers];
  WallRecord walls[kD2wStoreys][kD2wMembers];
  BeamDesignRecord beam_designs[kD2wDesigns];
};

// Import check flags: one word a member slot, area slot and designation, and a status group
// of four words a storey and kind, a storey of areas and the designations.
struct D2wCheckFlags {
  int16_t member[kD2wStoreys][4][kD2wMembers];
  int16_t area[kD2wStoreys][kD2wAreas];
  int16_t design[kD2wDesigns];
  int16_t member_status[kD2wStoreys][4][4];
  int16_t area_status[kD2wStoreys][4];
  int16_t design_status[4];
};

// The model, its storage, the access paths and the heap result sets.
struct D2wState {
  TimberModel* model = nullptr;    // allocated once, zeroed at every load
  D2wStorage* storage = nullptr;
  D2wCheckFlags* flags = nullptr;
  int32_t span_count = 50;         // outside the cleared block

  // Access paths, rebuilt by every load.
  GridNode* nodes[kD2wStoreys][kD2wGrid];          // row starts
  FloorCell* floor_cells[kD2wStoreys][kD2wGrid];   // row starts
  ColumnRecord* column_tables[kD2wStoreys];
  BeamRecord* beam_tables[kD2wStoreys];
  WallRecord* wall_tables[kD2wStoreys];
  BearingWallRecord* bearing_wall_tables[kD2wCopies][kD2wStoreys];
  ColumnRecord** columns = nullptr;
  BeamRecord** beams = nullptr;
  WallRecord** walls = nullptr;
  BearingWallRecord** bearing_walls = nullptr;  // the selected copy's per-storey tables
  BeamDesignRecord* beam_designs = nullptr;
  FloorResultBlock* results = nullptr;          // the selected copy's five blocks
  NodeForceRecord* node_forces = nullptr;       // the selected copy's node forces

  // Heap result sets: 2 x 2 arrays of count + 4 records; empty when absent.
  bool sets_present = false;
  std::vector<SlabResultRecord> slab_result[2][2];
  std::vector<WallLineResultRecord> wall_line_result[2][2];
  std::vector<AtticResultRecord> attic_result[2][2];
  std::vector<AxialTransferRecord> axial_transfer;
  std::vector<ColumnCheckRecord> column_check;
  std::vector<BeamCheckRecord> beam_check;
  std::vector<WallShapeRecord> wall_shape;
};

// The import's state; the model and storage are allocated on first use.
D2wState& d2w_state();
// The model block (allocated on first use).
TimberModel& d2w_model();

// Zero-fills the model, the storage arrays and the check flags, drops the heap result sets
// and builds the access paths (load steps 2 and 3).
void d2w_clear_model();

// Makes copy the selected one of the six-copy tables (the import passes 0).
void d2w_select_model(int copy);

// Zero-fills the import check flags and sets every status group to 0, -1, 0, 0.
void d2w_clear_flags();

// Copies text into a field of size bytes, cut on a character boundary and terminated.
void d2w_copy_text(char* field, size_t size, const char* text);
template <size_t N>
inline void d2w_copy_text(char (&field)[N], const char* text) {
  d2w_copy_text(field, N, text);
}
