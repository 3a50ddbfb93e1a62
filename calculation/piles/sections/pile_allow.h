// Allowable values of prestressed-concrete and steel-pipe pile sections in closed form: the
// allowable moment for the horizontal step and the corner points of the N-M diagrams.
// Kernels work in cm, cm2, cm4, kgf/cm2, kgf and kgf cm; the two wrappers take mm and return
// t m. Compression is positive; the tension bound is negative. Every kernel is pure.
#pragma once

constexpr double kPipePi = 3.141592654;

// Allowable bending moment (t m) of a prestressed pile of diameter d_mm: the peak moment of
// its N-M diagram. Returns 0.
int pile_pc_allow(double d_mm, double sigma_c, double sigma_t, double a, double i, double sigma_e, double& m);

// Allowable bending moment (t m) of a prestressed pile of diameter d_mm under its axial
// forces (kgf): the compressed edge at sigma_c under the largest force n_max, the tensioned
// edge at -sigma_t under the smallest n_min, the smaller of the two; 0 when the forces leave
// the section no moment, or the section has no radius or area. The same edge stresses as the
// section check, so that both find a pile over capacity alike.
double pile_pc_allow_at(double d_mm, double sigma_c, double sigma_t, double a, double i, double sigma_e, double n_max,
                        double n_min);

// Axial-force bounds (N_t, N_c) in kgf of a prestressed section of radius r under moment m
// (kgf cm); both 0 when i is 0.
void pile_pc_allow_m(double r, double sigma_t, double sigma_c, double a, double i, double sigma_e, double m,
                     double pair[2]);

// The peak of the prestressed N-M diagram, where its compression and tension lines meet:
// moment (kgf cm) and axial force (kgf). Both 0 when r is not positive.
void pile_pc_allow_n(double r, double sigma_t, double sigma_c, double a, double i, double sigma_e, double& m_peak,
                     double& n_peak);

// Allowable moments (t m) of a steel pipe with corrosion allowances (outer, inner), all in
// mm: m1 by the compressive and bending stresses, m2 by one stress for both signs. The
// caller's corrosion pair is not changed. Returns 0.
int pile_pipe_allow(double d_mm, double t_mm, const double corrosion_mm[2], double f_c, double f_b, double f,
                    double& m1, double& m2);

// Area and second moment of a pipe (cm) and of the pipe without its corrosion allowances
// (outer, inner; cm).
void pile_pipe_section(double d, double t, const double corrosion[2], double& a, double& a_corroded, double& i,
                       double& i_corroded);

// Straight-line interaction of a pipe at zero moment: pair (N_t, N_c) = (-f_b A, f_c A),
// each 0 when i or f_b is 0; m_a = f_b i / y, 0 when y is 0.
void pile_pipe_allow_m(double f_c, double f_b, double a, double i, double y, double& m_a, double pair[2]);

// The same with one stress f for both signs: N_t = -f a (0 when i or f is 0), N_c = f a
// (0 when i is 0), m_a = f i / y (0 when y is 0).
void pile_pipe_allow_m2(double f, double a, double i, double y, double& m_a, double pair[2]);
