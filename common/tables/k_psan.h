// Pile section design K_PSAN: one record per designed pile point, the section values,
// allowable stresses, forces and verdicts of its three pile kinds g. Arrays run with the last
// index fastest: [2][3] is [direction or section][kind]; [2][4][3] is [direction][case][kind].
#pragma once

#include <cstddef>
#include <cstdint>

constexpr int kKPsanKinds = 3;
constexpr int kKPsanNgCodes = 8;

struct KPsanRecord {
  float length;                       // pile length L, m
  float d[kKPsanKinds];               // diameter, mm
  float t[kKPsanKinds];               // wall thickness, mm
  float ts[kKPsanKinds];              // steel pipe thickness (SC), mm
  float corrosion[kKPsanKinds][2];    // outer and inner corrosion allowance, mm
  float ec;                           // Young's modulus of the concrete of the last kind designed
  float es;                           // Young's modulus of the steel of the last kind designed
  float sigma_e[kKPsanKinds];         // effective prestress
  float fc_design[kKPsanKinds];       // concrete design strength Fc
  float f_steel;                      // steel design strength F
  float ae[kKPsanKinds];              // converted section area, cm2
  float as[kKPsanKinds];              // effective area of the steel pipe part, cm2
  float ie[kKPsanKinds];              // converted second moment, cm4
  float so[kKPsanKinds];              // first moment of the half section, cm3
  float fb[kKPsanKinds];              // ft_S: short-term bending tension of prestressed concrete
  float fc_s[kKPsanKinds];            // short-term compressive stress of the concrete
  float fd_s[kKPsanKinds];            // short-term diagonal tension stress
  float tau_a[2][kKPsanKinds];        // allowable shear stress
  float sc_s[kKPsanKinds];            // short-term compressive stress of the steel
  float st_s[kKPsanKinds];            // short-term tensile stress of the steel
  float ss_s[kKPsanKinds];            // short-term shear stress of the steel
  float sigma_t_head[2][kKPsanKinds];    // tension-side stress with the head moment (types 4, 7: Ma, t m)
  float sigma_t_ground[2][kKPsanKinds];  // tension-side stress with the in-ground moment
  float sigma_c_head[2][kKPsanKinds];    // compression-side stress with the head moment (types 4, 7: Ma)
  float sigma_c_ground[2][kKPsanKinds];  // compression-side stress with the in-ground moment
  float sigma_g[2][kKPsanKinds];      // axial stress N_min/Ae + sigma_e
  float stress364[2][kKPsanKinds];    // a further stress pair, converted like sigma_g
  float ratio_t[2][kKPsanKinds];      // sigma_t/fb (types 4, 7: M/Ma in tension)
  float ratio_c[2][kKPsanKinds];      // sigma_c/fc (types 4, 7: M/Ma in compression)
  float ratio_tau[2][kKPsanKinds];    // tau_max/tau_a
  float h_depth[2][kKPsanKinds];      // depth found by the allowable-moment check, m
  float n_min[2][kKPsanKinds];        // N_min per pile, t
  float nl[kKPsanKinds];              // long-term axial force per pile, t
  float nk[2][4][kKPsanKinds];        // seismic axial force per pile: [d][0] positive, [d][1] negative loading
  float m_head[2][4][kKPsanKinds];    // M at the pile head: [d][0], [d][1] the same negated
  float m_ground[2][4][kKPsanKinds];  // largest in-ground M: [d][0], [d][1] negated
  float q_head[2][4][kKPsanKinds];    // Q at the pile head: [d][0], [d][1] negated
  float force904[2][4][kKPsanKinds];  // a further force set, converted like the head shears
  float qd[2][kKPsanKinds];           // design shear force Q * alpha, t
  float wf[kKPsanKinds];              // footing weight per pile, t
  float fc_l;                         // fc_L of the last kind designed
  float fc_s_last;                    // fc_S of the last kind designed
  float sfs;                          // fs_S of cast-in-place concrete
  float ft_l[2];                      // long-term allowable stress of the main bars, per section
  float ft_s[2];                      // short-term, per section
  float pg[2][2];                     // bar ratio per direction and section, percent
  float ag[2][2];                     // area of the bars chosen, cm2
  float tau_max[2][kKPsanKinds];      // largest shear stress
  float bar_spacing[2];               // per section, mm
  uint8_t bar_size[2];                // bar size code per section
  uint8_t bar_count[2];               // bar count per section (0 when 256 or more)
  int16_t group;                      // pile group of the point
  int16_t pile_list;                  // pile-list number of the point
  int16_t dia_no[kKPsanKinds];        // diameter number of each kind
  uint8_t reserved1142;
  uint8_t ground_group;               // ground-group code
  float dt;                           // cover of the main bars, cm
  int16_t dia_no2[kKPsanKinds];       // diameter number (second copy)
  int16_t pile_count[kKPsanKinds];    // number of piles of each kind
  int16_t h_count[2][kKPsanKinds];    // horizontal-resistance count per direction and kind
  uint8_t reserved1172[2];
  uint8_t pile_type[kKPsanKinds];     // pile type of each kind
  uint8_t prc_class[kKPsanKinds];     // class code of the prestressed pile of each kind
  int16_t y_index;                    // Y index of the point
  uint8_t reserved1182[2];
  int16_t x_index;                    // X index of the point
  int16_t verdict;                    // 1 OK, -1 NG
  char point_name[8];                 // stamped by the foundation driver
  uint8_t reserved1196[8];
  uint8_t ng_codes[kKPsanNgCodes];    // 11 bending, 12 shear, in order of finding; 0 free
  uint8_t incomplete;                 // 1: the point's data are incomplete
  uint8_t reserved1213[7];
};

static_assert(sizeof(KPsanRecord) == 1220);
static_assert(offsetof(KPsanRecord, length) == 0);
static_assert(offsetof(KPsanRecord, d) == 4);
static_assert(offsetof(KPsanRecord, t) == 16);
static_assert(offsetof(KPsanRecord, ts) == 28);
static_assert(offsetof(KPsanRecord, corrosion) == 40);
static_assert(offsetof(KPsanRecord, ec) == 64);
static_assert(offsetof(KPsanRecord, es) == 68);
static_assert(offsetof(KPsanRecord, sigma_e) == 72);
static_assert(offsetof(KPsanRecord, fc_design) == 84);
static_assert(offsetof(KPsanRecord, f_steel) == 96);
static_assert(offsetof(KPsanRecord, ae) == 100);
static_assert(offsetof(KPsanRecord, as) == 112);
static_assert(offsetof(KPsanRecord, ie) == 124);
static_assert(offsetof(KPsanRecord, so) == 136);
static_assert(offsetof(KPsanRecord, fb) == 148);
static_assert(offsetof(KPsanRecord, fc_s) == 160);
static_assert(offsetof(KPsanRecord, fd_s) == 172);
static_assert(offsetof(KPsanRecord, tau_a) == 184);
static_assert(offsetof(KPsanRecord, sc_s) == 208);
static_assert(offsetof(KPsanRecord, st_s) == 220);
static_assert(offsetof(KPsanRecord, ss_s) == 232);
static_assert(offsetof(KPsanRecord, sigma_t_head) == 244);
static_assert(offsetof(KPsanRecord, sigma_t_ground) == 268);
static_assert(offsetof(KPsanRecord, sigma_c_head) == 292);
static_assert(offsetof(KPsanRecord, sigma_c_ground) == 316);
static_assert(offsetof(KPsanRecord, sigma_g) == 340);
static_assert(offsetof(KPsanRecord, stress364) == 364);
static_assert(offsetof(KPsanRecord, ratio_t) == 388);
static_assert(offsetof(KPsanRecord, ratio_c) == 412);
static_assert(offsetof(KPsanRecord, ratio_tau) == 436);
static_assert(offsetof(KPsanRecord, h_depth) == 460);
static_assert(offsetof(KPsanRecord, n_min) == 484);
static_assert(offsetof(KPsanRecord, nl) == 508);
static_assert(offsetof(KPsanRecord, nk) == 520);
static_assert(offsetof(KPsanRecord, m_head) == 616);
static_assert(offsetof(KPsanRecord, m_ground) == 712);
static_assert(offsetof(KPsanRecord, q_head) == 808);
static_assert(offsetof(KPsanRecord, force904) == 904);
static_assert(offsetof(KPsanRecord, qd) == 1000);
static_assert(offsetof(KPsanRecord, wf) == 1024);
static_assert(offsetof(KPsanRecord, fc_l) == 1036);
static_assert(offsetof(KPsanRecord, fc_s_last) == 1040);
static_assert(offsetof(KPsanRecord, sfs) == 1044);
static_assert(offsetof(KPsanRecord, ft_l) == 1048);
static_assert(offsetof(KPsanRecord, ft_s) == 1056);
static_assert(offsetof(KPsanRecord, pg) == 1064);
static_assert(offsetof(KPsanRecord, ag) == 1080);
static_assert(offsetof(KPsanRecord, tau_max) == 1096);
static_assert(offsetof(KPsanRecord, bar_spacing) == 1120);
static_assert(offsetof(KPsanRecord, bar_size) == 1128);
static_assert(offsetof(KPsanRecord, bar_count) == 1130);
static_assert(offsetof(KPsanRecord, group) == 1132);
static_assert(offsetof(KPsanRecord, pile_list) == 1134);
static_assert(offsetof(KPsanRecord, dia_no) == 1136);
static_assert(offsetof(KPsanRecord, ground_group) == 1143);
static_assert(offsetof(KPsanRecord, dt) == 1144);
static_assert(offsetof(KPsanRecord, dia_no2) == 1148);
static_assert(offsetof(KPsanRecord, pile_count) == 1154);
static_assert(offsetof(KPsanRecord, h_count) == 1160);
static_assert(offsetof(KPsanRecord, pile_type) == 1174);
static_assert(offsetof(KPsanRecord, prc_class) == 1177);
static_assert(offsetof(KPsanRecord, y_index) == 1180);
static_assert(offsetof(KPsanRecord, x_index) == 1184);
static_assert(offsetof(KPsanRecord, verdict) == 1186);
static_assert(offsetof(KPsanRecord, point_name) == 1188);
static_assert(offsetof(KPsanRecord, ng_codes) == 1204);
static_assert(offsetof(KPsanRecord, incomplete) == 1212);
