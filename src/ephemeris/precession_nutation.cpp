#include "ephemeris/precession_nutation.h"

#include <cmath>

#include "ephemeris/engine_caches.h"
#include "format/astronomical_constants.h"

namespace astrotab {

namespace {
constexpr double kArcsecondsPerRevolution = 1296000.0;
// Reduced accuracy reuses a matrix for dates within this of its own (days).
constexpr double kReducedReuse = 1.0;

void Apply(const Matrix3& m, const Vector3& in, Vector3& out) {
  for (int i = 0; i < 3; ++i) out[i] = m[i][0] * in[0] + m[i][1] * in[1] + m[i][2] * in[2];
}


// Fundamental argument in radians: the whole revolutions of the linear term
// (revolutionsPerCentury * t) are taken apart first so that the large
// product costs no precision; then the signed remainder by one revolution.
double FundamentalArgument(double t, double constant, double revolutionsPerCentury, double rate, double t2Coef,
                           double t3Coef) {
  const double turns = revolutionsPerCentury * t;
  const double fraction = turns - std::trunc(turns);
  const double arcseconds =
      constant + fraction * kArcsecondsPerRevolution + ((t3Coef * t + t2Coef) * t + rate) * t;
  return std::fmod(arcseconds, kArcsecondsPerRevolution) / kArcsecondsPerRadian;
}

// Argument a (0 l, 1 l', 2 F, 3 D, 4 Omega) has a formula for its multiple m
// (checked against the table at compile time below).
constexpr bool HasThird(int a) { return a == 0; }
constexpr bool HasFourth(int a) { return a >= 2; }
constexpr bool MultipleAvailable(int a, int m) {
  const int k = m < 0 ? -m : m;
  return k <= 2 || (m == 3 && HasThird(a)) || (k == 4 && HasFourth(a));
}

// Cosines and sines of the multiples -4 .. +4 of the five arguments, multiple
// m of argument a at index 9 a + m + 4. Only the multiples the table uses are
// formed: up to twice every argument, three times l, four times F, D and
// Omega; the others stay 0.
constexpr int MultipleIndex(int a, int m) { return 9 * a + m + 4; }
struct Multiples {
  float cosine[45];
  float sine[45];
};

void FillMultiples(int a, double argument, Multiples& out) {
  const float c = static_cast<float>(std::cos(argument));
  const float s = static_cast<float>(std::sin(argument));
  float* cosine = out.cosine + MultipleIndex(a, 0);  // cosine[m] for m = -4 .. 4
  float* sine = out.sine + MultipleIndex(a, 0);
  for (int m = -4; m <= 4; ++m) {
    cosine[m] = 0.0f;
    sine[m] = 0.0f;
  }
  cosine[0] = 1.0f;
  const float c2 = 1.0f - 2.0f * s * s;
  const float s2 = 2.0f * s * c;
  cosine[1] = c;
  sine[1] = s;
  cosine[-1] = c;
  sine[-1] = -s;
  cosine[2] = c2;
  sine[2] = s2;
  cosine[-2] = c2;
  sine[-2] = -s2;
  if (HasThird(a)) {
    cosine[3] = c * (4.0f * c * c - 3.0f);
    sine[3] = s * (3.0f - 4.0f * s * s);
  }
  if (HasFourth(a)) {
    const float c4 = 8.0f * c * c * (c * c - 1.0f) + 1.0f;
    const float s4 = 4.0f * s * c * (1.0f - 2.0f * s * s);
    cosine[4] = c4;
    sine[4] = s4;
    cosine[-4] = c4;
    sine[-4] = -s4;
  }
}

// The nutation matrix of jdTdb: mean to true equator and equinox.
void FillNutationMatrix(double jdTdb, Accuracy accuracy, Matrix3& n) {
  const double t = (jdTdb - kJ2000) / kDaysPerJulianCentury;
  const double eps0 = MeanObliquity(t) / kArcsecondsPerRadian;
  double deltaPsi = 0.0;
  double deltaEps = 0.0;
  NutationAngles(t, accuracy, deltaPsi, deltaEps);
  const double psi = deltaPsi / kArcsecondsPerRadian;
  const double eps = eps0 + deltaEps / kArcsecondsPerRadian;
  const double c0 = std::cos(eps0);
  const double s0 = std::sin(eps0);
  const double c = std::cos(eps);
  const double s = std::sin(eps);
  const double cpsi = std::cos(psi);
  const double spsi = std::sin(psi);
  n[0][0] = cpsi;
  n[0][1] = -spsi * c0;
  n[0][2] = -spsi * s0;
  n[1][0] = spsi * c;
  n[1][1] = cpsi * c0 * c + s0 * s;
  n[1][2] = cpsi * s0 * c - c0 * s;
  n[2][0] = spsi * s;
  n[2][1] = cpsi * c0 * s - s0 * c;
  n[2][2] = cpsi * s0 * s + c0 * c;
}
}  // namespace

// The 106 terms of the 1980 IAU theory of nutation (Seidelmann 1982; Explanatory
// Supplement to the Astronomical Almanac 1992, table 3.222.1), the 20 terms
// with rates first, largest first; units 0.0001 arcsecond.
constexpr NutationTerm kNutationTerms[kNutationTermCount] = {
    {{0, 0, 0, 0, 1}, -171996.0f, -174.2f, 92025.0f, 8.9f},  // 1
    {{0, 0, 2, -2, 2}, -13187.0f, -1.6f, 5736.0f, -3.1f},
    {{0, 0, 2, 0, 2}, -2274.0f, -0.2f, 977.0f, -0.5f},
    {{0, 0, 0, 0, 2}, 2062.0f, 0.2f, -895.0f, 0.5f},
    {{0, 1, 0, 0, 0}, 1426.0f, -3.4f, 54.0f, -0.1f},
    {{1, 0, 0, 0, 0}, 712.0f, 0.1f, -7.0f, 0.0f},
    {{0, 1, 2, -2, 2}, -517.0f, 1.2f, 224.0f, -0.6f},
    {{0, 0, 2, 0, 1}, -386.0f, -0.4f, 200.0f, 0.0f},
    {{1, 0, 2, 0, 2}, -301.0f, 0.0f, 129.0f, -0.1f},
    {{0, -1, 2, -2, 2}, 217.0f, -0.5f, -95.0f, 0.3f},
    {{1, 0, 0, -2, 0}, -158.0f, 0.0f, -1.0f, 0.0f},  // 11
    {{0, 0, 2, -2, 1}, 129.0f, 0.1f, -70.0f, 0.0f},
    {{-1, 0, 2, 0, 2}, 123.0f, 0.0f, -53.0f, 0.0f},
    {{1, 0, 0, 0, 1}, 63.0f, 0.1f, -33.0f, 0.0f},
    {{0, 0, 0, 2, 0}, 63.0f, 0.0f, -2.0f, 0.0f},
    {{-1, 0, 2, 2, 2}, -59.0f, 0.0f, 26.0f, 0.0f},
    {{-1, 0, 0, 0, 1}, -58.0f, -0.1f, 32.0f, 0.0f},
    {{0, 2, 0, 0, 0}, 17.0f, -0.1f, 0.0f, 0.0f},
    {{0, 2, 2, -2, 2}, -16.0f, 0.1f, 7.0f, 0.0f},
    {{-2, 0, 2, 0, 1}, 46.0f, 0.0f, -24.0f, 0.0f},
    {{2, 0, -2, 0, 0}, 11.0f, 0.0f, 0.0f, 0.0f},  // 21
    {{-2, 0, 2, 0, 2}, -3.0f, 0.0f, 1.0f, 0.0f},
    {{1, -1, 0, -1, 0}, -3.0f, 0.0f, 0.0f, 0.0f},
    {{0, -2, 2, -2, 1}, -2.0f, 0.0f, 1.0f, 0.0f},
    {{2, 0, -2, 0, 1}, 1.0f, 0.0f, 0.0f, 0.0f},
    {{2, 0, 0, -2, 0}, 48.0f, 0.0f, 1.0f, 0.0f},
    {{0, 0, 2, -2, 0}, -22.0f, 0.0f, 0.0f, 0.0f},
    {{0, 1, 0, 0, 1}, -15.0f, 0.0f, 9.0f, 0.0f},
    {{0, -1, 0, 0, 1}, -12.0f, 0.0f, 6.0f, 0.0f},
    {{-2, 0, 0, 2, 1}, -6.0f, 0.0f, 3.0f, 0.0f},
    {{0, -1, 2, -2, 1}, -5.0f, 0.0f, 3.0f, 0.0f},  // 31
    {{2, 0, 0, -2, 1}, 4.0f, 0.0f, -2.0f, 0.0f},
    {{0, 1, 2, -2, 1}, 4.0f, 0.0f, -2.0f, 0.0f},
    {{1, 0, 0, -1, 0}, -4.0f, 0.0f, 0.0f, 0.0f},
    {{2, 1, 0, -2, 0}, 1.0f, 0.0f, 0.0f, 0.0f},
    {{0, 0, -2, 2, 1}, 1.0f, 0.0f, 0.0f, 0.0f},
    {{0, 1, -2, 2, 0}, -1.0f, 0.0f, 0.0f, 0.0f},
    {{0, 1, 0, 0, 2}, 1.0f, 0.0f, 0.0f, 0.0f},
    {{-1, 0, 0, 1, 1}, 1.0f, 0.0f, 0.0f, 0.0f},
    {{0, 1, 2, -2, 0}, -1.0f, 0.0f, 0.0f, 0.0f},
    {{1, 0, 2, 0, 1}, -51.0f, 0.0f, 27.0f, 0.0f},  // 41
    {{0, 0, 2, 2, 2}, -38.0f, 0.0f, 16.0f, 0.0f},
    {{2, 0, 0, 0, 0}, 29.0f, 0.0f, -1.0f, 0.0f},
    {{1, 0, 2, -2, 2}, 29.0f, 0.0f, -12.0f, 0.0f},
    {{2, 0, 2, 0, 2}, -31.0f, 0.0f, 13.0f, 0.0f},
    {{0, 0, 2, 0, 0}, 26.0f, 0.0f, -1.0f, 0.0f},
    {{-1, 0, 2, 0, 1}, 21.0f, 0.0f, -10.0f, 0.0f},
    {{-1, 0, 0, 2, 1}, 16.0f, 0.0f, -8.0f, 0.0f},
    {{1, 0, 0, -2, 1}, -13.0f, 0.0f, 7.0f, 0.0f},
    {{-1, 0, 2, 2, 1}, -10.0f, 0.0f, 5.0f, 0.0f},
    {{1, 1, 0, -2, 0}, -7.0f, 0.0f, 0.0f, 0.0f},  // 51
    {{0, 1, 2, 0, 2}, 7.0f, 0.0f, -3.0f, 0.0f},
    {{0, -1, 2, 0, 2}, -7.0f, 0.0f, 3.0f, 0.0f},
    {{1, 0, 2, 2, 2}, -8.0f, 0.0f, 3.0f, 0.0f},
    {{1, 0, 0, 2, 0}, 6.0f, 0.0f, 0.0f, 0.0f},
    {{2, 0, 2, -2, 2}, 6.0f, 0.0f, -3.0f, 0.0f},
    {{0, 0, 0, 2, 1}, -6.0f, 0.0f, 3.0f, 0.0f},
    {{0, 0, 2, 2, 1}, -7.0f, 0.0f, 3.0f, 0.0f},
    {{1, 0, 2, -2, 1}, 6.0f, 0.0f, -3.0f, 0.0f},
    {{0, 0, 0, -2, 1}, -5.0f, 0.0f, 3.0f, 0.0f},
    {{1, -1, 0, 0, 0}, 5.0f, 0.0f, 0.0f, 0.0f},  // 61
    {{2, 0, 2, 0, 1}, -5.0f, 0.0f, 3.0f, 0.0f},
    {{0, 1, 0, -2, 0}, -4.0f, 0.0f, 0.0f, 0.0f},
    {{1, 0, -2, 0, 0}, 4.0f, 0.0f, 0.0f, 0.0f},
    {{0, 0, 0, 1, 0}, -4.0f, 0.0f, 0.0f, 0.0f},
    {{1, 1, 0, 0, 0}, -3.0f, 0.0f, 0.0f, 0.0f},
    {{1, 0, 2, 0, 0}, 3.0f, 0.0f, 0.0f, 0.0f},
    {{1, -1, 2, 0, 2}, -3.0f, 0.0f, 1.0f, 0.0f},
    {{-1, -1, 2, 2, 2}, -3.0f, 0.0f, 1.0f, 0.0f},
    {{-2, 0, 0, 0, 1}, -2.0f, 0.0f, 1.0f, 0.0f},
    {{3, 0, 2, 0, 2}, -3.0f, 0.0f, 1.0f, 0.0f},  // 71
    {{0, -1, 2, 2, 2}, -3.0f, 0.0f, 1.0f, 0.0f},
    {{1, 1, 2, 0, 2}, 2.0f, 0.0f, -1.0f, 0.0f},
    {{-1, 0, 2, -2, 1}, -2.0f, 0.0f, 1.0f, 0.0f},
    {{2, 0, 0, 0, 1}, 2.0f, 0.0f, -1.0f, 0.0f},
    {{1, 0, 0, 0, 2}, -2.0f, 0.0f, 1.0f, 0.0f},
    {{3, 0, 0, 0, 0}, 2.0f, 0.0f, 0.0f, 0.0f},
    {{0, 0, 2, 1, 2}, 2.0f, 0.0f, -1.0f, 0.0f},
    {{-1, 0, 0, 0, 2}, 1.0f, 0.0f, -1.0f, 0.0f},
    {{1, 0, 0, -4, 0}, -1.0f, 0.0f, 0.0f, 0.0f},
    {{-2, 0, 2, 2, 2}, 1.0f, 0.0f, -1.0f, 0.0f},  // 81
    {{-1, 0, 2, 4, 2}, -2.0f, 0.0f, 1.0f, 0.0f},
    {{2, 0, 0, -4, 0}, -1.0f, 0.0f, 0.0f, 0.0f},
    {{1, 1, 2, -2, 2}, 1.0f, 0.0f, -1.0f, 0.0f},
    {{1, 0, 2, 2, 1}, -1.0f, 0.0f, 1.0f, 0.0f},
    {{-2, 0, 2, 4, 2}, -1.0f, 0.0f, 1.0f, 0.0f},
    {{-1, 0, 4, 0, 2}, 1.0f, 0.0f, 0.0f, 0.0f},
    {{1, -1, 0, -2, 0}, 1.0f, 0.0f, 0.0f, 0.0f},
    {{2, 0, 2, -2, 1}, 1.0f, 0.0f, -1.0f, 0.0f},
    {{2, 0, 2, 2, 2}, -1.0f, 0.0f, 0.0f, 0.0f},
    {{1, 0, 0, 2, 1}, -1.0f, 0.0f, 0.0f, 0.0f},  // 91
    {{0, 0, 4, -2, 2}, 1.0f, 0.0f, 0.0f, 0.0f},
    {{3, 0, 2, -2, 2}, 1.0f, 0.0f, 0.0f, 0.0f},
    {{1, 0, 2, -2, 0}, -1.0f, 0.0f, 0.0f, 0.0f},
    {{0, 1, 2, 0, 1}, 1.0f, 0.0f, 0.0f, 0.0f},
    {{-1, -1, 0, 2, 1}, 1.0f, 0.0f, 0.0f, 0.0f},
    {{0, 0, -2, 0, 1}, -1.0f, 0.0f, 0.0f, 0.0f},
    {{0, 0, 2, -1, 2}, -1.0f, 0.0f, 0.0f, 0.0f},
    {{0, 1, 0, 2, 0}, -1.0f, 0.0f, 0.0f, 0.0f},
    {{1, 0, -2, -2, 0}, -1.0f, 0.0f, 0.0f, 0.0f},
    {{0, -1, 2, 0, 1}, -1.0f, 0.0f, 0.0f, 0.0f},  // 101
    {{1, 1, 0, -2, 1}, -1.0f, 0.0f, 0.0f, 0.0f},
    {{1, 0, -2, 2, 0}, -1.0f, 0.0f, 0.0f, 0.0f},
    {{2, 0, 0, 2, 0}, 1.0f, 0.0f, 0.0f, 0.0f},
    {{0, 0, 2, 4, 2}, -1.0f, 0.0f, 0.0f, 0.0f},
    {{0, 1, 0, 1, 0}, 1.0f, 0.0f, 0.0f, 0.0f},
};

namespace {
constexpr bool MultipliersInRange() {
  for (const NutationTerm& term : kNutationTerms)
    for (int a = 0; a < 5; ++a)
      if (!MultipleAvailable(a, term.multiplier[a])) return false;
  for (int i = kNutationTermsWithRates; i < kNutationTermCount; ++i)
    if (kNutationTerms[i].psiRate != 0.0f || kNutationTerms[i].epsRate != 0.0f) return false;
  return true;
}
static_assert(MultipliersInRange(), "a nutation multiplier without its multiple-angle formula");

// The rows sorted by the number of arguments they combine (1 .. 5), each with
// the indices of its nonzero multiples in argument order, so that every group
// runs a loop of fixed length: the combination of a row is that of the
// plain loop (start from (1, 0), rotate by each multiple that is not 0, in
// the order l, l', F, D, Omega), without its branches.
struct TermGroups {
  int16_t row[kNutationTermCount];
  uint8_t factor[kNutationTermCount][5];
  int16_t start[7];  // group k occupies start[k] .. start[k + 1] - 1
};

constexpr TermGroups MakeTermGroups() {
  TermGroups g{};
  int next = 0;
  for (int k = 0; k <= 5; ++k) {
    g.start[k] = static_cast<int16_t>(next);
    for (int row = 0; row < kNutationTermCount; ++row) {
      int n = 0;
      uint8_t factor[5] = {};
      for (int a = 0; a < 5; ++a) {
        const int m = kNutationTerms[row].multiplier[a];
        if (m != 0) factor[n++] = static_cast<uint8_t>(MultipleIndex(a, m));
      }
      if (n != k) continue;
      g.row[next] = static_cast<int16_t>(row);
      for (int i = 0; i < 5; ++i) g.factor[next][i] = factor[i];
      ++next;
    }
  }
  g.start[6] = static_cast<int16_t>(next);
  return g;
}
constexpr TermGroups kTermGroups = MakeTermGroups();
static_assert(kTermGroups.start[6] == kNutationTermCount);
static_assert(kTermGroups.start[1] == 0, "a nutation row without an argument");

// The amplitudes column by column, so that the products of every row can be
// formed four or eight at a time.
struct AmplitudeColumns {
  float psi[kNutationTermCount];
  float psiRate[kNutationTermCount];
  float eps[kNutationTermCount];
  float epsRate[kNutationTermCount];
};

constexpr AmplitudeColumns MakeAmplitudeColumns() {
  AmplitudeColumns columns{};
  for (int row = 0; row < kNutationTermCount; ++row) {
    columns.psi[row] = kNutationTerms[row].psi;
    columns.psiRate[row] = kNutationTerms[row].psiRate;
    columns.eps[row] = kNutationTerms[row].eps;
    columns.epsRate[row] = kNutationTerms[row].epsRate;
  }
  return columns;
}
constexpr AmplitudeColumns kAmplitudes = MakeAmplitudeColumns();

// Combined cosine and sine of the argument of every row of group K. The
// multiples of a step are gathered first, so that the rotations of all the
// group's rows run as one loop the compiler can vectorise.
template <int K>
void CombineGroup(const Multiples& multiples, float* cTerm, float* sTerm) {
  constexpr int kFirst = kTermGroups.start[K];
  constexpr int kRows = kTermGroups.start[K + 1] - kFirst;
  float c[kRows];
  float s[kRows];
  // (1, 0) turned by the first multiple is that multiple itself.
  for (int j = 0; j < kRows; ++j) {
    c[j] = multiples.cosine[kTermGroups.factor[kFirst + j][0]];
    s[j] = multiples.sine[kTermGroups.factor[kFirst + j][0]];
  }
  for (int i = 1; i < K; ++i) {
    float cm[kRows];
    float sm[kRows];
    for (int j = 0; j < kRows; ++j) {
      cm[j] = multiples.cosine[kTermGroups.factor[kFirst + j][i]];
      sm[j] = multiples.sine[kTermGroups.factor[kFirst + j][i]];
    }
    for (int j = 0; j < kRows; ++j) {
      const float cNew = c[j] * cm[j] - s[j] * sm[j];
      s[j] = s[j] * cm[j] + c[j] * sm[j];
      c[j] = cNew;
    }
  }
  for (int j = 0; j < kRows; ++j) {
    cTerm[kTermGroups.row[kFirst + j]] = c[j];
    sTerm[kTermGroups.row[kFirst + j]] = s[j];
  }
}
}  // namespace

double MeanObliquity(double t) { return 84381.448 + ((0.001813 * t - 0.00059) * t - 46.8150) * t; }

void Precession(Engine& engine, double epochFrom, const Vector3& vectorIn, double epochTo, Vector3& vectorOut) {
  PrecessionCache& cache = engine.Caches().precession;
  // Full accuracy takes the last matrix only for exactly its epochs; reduced
  // accuracy also for epochs within a day of them.
  const bool reuse = cache.filled && (engine.GetAccuracy() == Accuracy::kFull
                                          ? cache.epochFrom == epochFrom && cache.epochTo == epochTo
                                          : std::fabs(epochFrom - cache.epochFrom) < kReducedReuse &&
                                                std::fabs(epochTo - cache.epochTo) < kReducedReuse);
  if (!reuse) {
    // IAU 1976 precession angles (Lieske et al. 1977), arcseconds.
    const double t0 = (epochFrom - kJ2000) / kDaysPerJulianCentury;
    const double t = (epochTo - epochFrom) / kDaysPerJulianCentury;
    const double rate = 2306.2181 + (1.39656 - 0.000139 * t0) * t0;
    const double zeta = ((0.017998 * t + (0.30188 - 0.000344 * t0)) * t + rate) * t / kArcsecondsPerRadian;
    const double z = ((0.018203 * t + (1.09468 + 0.000066 * t0)) * t + rate) * t / kArcsecondsPerRadian;
    const double theta = (((-0.041833 * t - (0.42665 + 0.000217 * t0)) * t) +
                          (2004.3109 - (0.85330 + 0.000217 * t0) * t0)) *
                         t / kArcsecondsPerRadian;
    const double cZeta = std::cos(zeta), sZeta = std::sin(zeta);
    const double cZ = std::cos(z), sZ = std::sin(z);
    const double cTheta = std::cos(theta), sTheta = std::sin(theta);
    Matrix3& p = cache.matrix;
    p[0][0] = cZeta * cTheta * cZ - sZeta * sZ;
    p[0][1] = -sZeta * cTheta * cZ - cZeta * sZ;
    p[0][2] = -sTheta * cZ;
    p[1][0] = cZeta * cTheta * sZ + sZeta * cZ;
    p[1][1] = -sZeta * cTheta * sZ + cZeta * cZ;
    p[1][2] = -sTheta * sZ;
    p[2][0] = cZeta * sTheta;
    p[2][1] = -sZeta * sTheta;
    p[2][2] = cTheta;
    cache.epochFrom = epochFrom;
    cache.epochTo = epochTo;
    cache.filled = true;
  }
  Apply(cache.matrix, vectorIn, vectorOut);
}

void Nutation(Engine& engine, double jdTdb, const Vector3& vectorIn, Vector3& vectorOut) {
  NutationCache& cache = engine.Caches().nutation;
  const Accuracy accuracy = engine.GetAccuracy();
  const bool reuse = cache.filled && (accuracy == Accuracy::kFull
                                          ? cache.accuracy == Accuracy::kFull && cache.jdTdb == jdTdb
                                          : std::fabs(jdTdb - cache.jdTdb) < kReducedReuse);
  if (!reuse) {
    FillNutationMatrix(jdTdb, accuracy, cache.matrix);
    cache.jdTdb = jdTdb;
    cache.accuracy = accuracy;
    cache.filled = true;
  }
  Apply(cache.matrix, vectorIn, vectorOut);
}

void NutationAngles(double t, Accuracy accuracy, double& deltaPsi, double& deltaEps) {
  // Delaunay arguments, IAU 1980 (arcseconds, then radians).
  const double argument[5] = {
      // l, mean anomaly of the Moon
      FundamentalArgument(t, 485866.733, 1325.0, 715922.633, 31.310, 0.064),
      // l', mean anomaly of the Sun
      FundamentalArgument(t, 1287099.804, 99.0, 1292581.224, -0.577, -0.012),
      // F, the Moon's mean argument of latitude
      FundamentalArgument(t, 335778.877, 1342.0, 295263.137, -13.257, 0.011),
      // D, mean elongation of the Moon from the Sun
      FundamentalArgument(t, 1072261.307, 1236.0, 1105601.328, -6.891, 0.019),
      // Omega, longitude of the Moon's mean ascending node (retrograde)
      FundamentalArgument(t, 450160.280, -5.0, -482890.539, 7.455, 0.008),
  };
  Multiples multiples;
  for (int a = 0; a < 5; ++a) FillMultiples(a, argument[a], multiples);

  const int count = accuracy == Accuracy::kReduced ? kReducedNutationTermCount : kNutationTermCount;
  const float tf = static_cast<float>(t);
  double sumPsi = 0.0;
  double sumEps = 0.0;
  // The cosine and sine of each row's argument by the addition theorems.
  float cTerm[kNutationTermCount];
  float sTerm[kNutationTermCount];
  if (count == kNutationTermCount) {
    CombineGroup<1>(multiples, cTerm, sTerm);
    CombineGroup<2>(multiples, cTerm, sTerm);
    CombineGroup<3>(multiples, cTerm, sTerm);
    CombineGroup<4>(multiples, cTerm, sTerm);
    CombineGroup<5>(multiples, cTerm, sTerm);
  } else {
    for (int row = 0; row < count; ++row) {
      float c = 1.0f;
      float s = 0.0f;
      for (int a = 0; a < 5; ++a) {
        const int m = kNutationTerms[row].multiplier[a];
        if (m == 0) continue;
        const float cm = multiples.cosine[MultipleIndex(a, m)];
        const float sm = multiples.sine[MultipleIndex(a, m)];
        const float cNew = c * cm - s * sm;
        s = s * cm + c * sm;
        c = cNew;
      }
      cTerm[row] = c;
      sTerm[row] = s;
    }
  }
  // Amplitudes with their rates (0 after row 20) times the row's sine or
  // cosine, in single precision as the series is given; then summed in double
  // precision, smallest terms first.
  float psiProduct[kNutationTermCount];
  float epsProduct[kNutationTermCount];
  for (int row = 0; row < count; ++row) {
    psiProduct[row] = (kAmplitudes.psi[row] + kAmplitudes.psiRate[row] * tf) * sTerm[row];
    epsProduct[row] = (kAmplitudes.eps[row] + kAmplitudes.epsRate[row] * tf) * cTerm[row];
  }
  for (int row = count - 1; row >= 0; --row) {
    sumPsi += psiProduct[row];
    sumEps += epsProduct[row];
  }
  deltaPsi = sumPsi * 0.0001;
  deltaEps = sumEps * 0.0001;
}

}  // namespace astrotab
