#include "ephemeris/precession_nutation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "ephemeris/reference_fixture.h"

namespace astrotab {

namespace {

constexpr double kJ2000 = 2451545.0;
constexpr double kArcsecondsPerRadian = 206264.8062470964;

class PrecessionNutation : public ::testing::Test {
 protected:
  Engine engine{EditionSet::BuiltIn()};
};

// Column j of a matrix routine: its image of the unit vector e_j.
Vector3 Unit(int j) {
  Vector3 e{0.0, 0.0, 0.0};
  e[j] = 1.0;
  return e;
}

TEST_F(PrecessionNutation, MeanObliquityAtJ2000) {
  EXPECT_EQ(MeanObliquity(0.0), 84381.448);  // 23 deg 26' 21.448"
}

TEST_F(PrecessionNutation, MeanObliquityAndNutationAnglesAgreeWithErfa) {
  // eraObl80 and eraNut80 (double precision, every argument exact); the
  // engine's series is summed from single-precision terms.
  const ReferenceTable table = ReadReferenceTable("erfa_nutation.csv");
  const std::size_t cT = table.Column("t"), cPsi = table.Column("delta_psi"),
                    cEps = table.Column("delta_eps"), cObl = table.Column("mean_obliquity");
  double largestPsi = 0.0;
  double largestEps = 0.0;
  for (const auto& row : table.rows) {
    double deltaPsi = 0.0;
    double deltaEps = 0.0;
    NutationAngles(row[cT], Accuracy::kFull, deltaPsi, deltaEps);
    largestPsi = std::fmax(largestPsi, std::fabs(deltaPsi - row[cPsi]));
    largestEps = std::fmax(largestEps, std::fabs(deltaEps - row[cEps]));
    EXPECT_NEAR(MeanObliquity(row[cT]), row[cObl], 1e-9) << row[cT];
  }
  EXPECT_LT(largestPsi, 1e-4);
  EXPECT_LT(largestEps, 1e-4);
  std::printf("[ measured ] NutationAngles - eraNut80: |dpsi| %.2e\", |deps| %.2e\"\n", largestPsi, largestEps);
}

TEST_F(PrecessionNutation, ReducedNutationKeepsTheFourLargestTerms) {
  const ReferenceTable table = ReadReferenceTable("erfa_nutation.csv");
  engine.SetAccuracy(Accuracy::kReduced);
  for (const auto& row : table.rows) {
    const double t = row[table.Column("t")];
    double deltaPsi = 0.0;
    double deltaEps = 0.0;
    NutationAngles(t, engine.GetAccuracy(), deltaPsi, deltaEps);
    // What is left out is at most the sum of the smaller amplitudes (< 0.4").
    EXPECT_NEAR(deltaPsi, row[table.Column("delta_psi")], 0.4);
    EXPECT_NEAR(deltaEps, row[table.Column("delta_eps")], 0.2);
  }
}

// A second, plain sum of the series: single-precision cosines and sines
// of the five arguments and of their multiples, each row's argument combined
// by the addition theorems over its nonzero multipliers in the order l, l',
// F, D, Omega, and the terms summed in double precision, smallest first.
void PlainSinglePrecisionNutation(double t, int count, double& deltaPsi, double& deltaEps) {
  const double constant[5] = {485866.733, 1287099.804, 335778.877, 1072261.307, 450160.280};
  const double turns[5] = {1325.0, 99.0, 1342.0, 1236.0, -5.0};
  const double rate[5] = {715922.633, 1292581.224, 295263.137, 1105601.328, -482890.539};
  const double t2[5] = {31.310, -0.577, -13.257, -6.891, 7.455};
  const double t3[5] = {0.064, -0.012, 0.011, 0.019, 0.008};
  float cosine[5][9] = {}, sine[5][9] = {};
  for (int a = 0; a < 5; ++a) {
    const double x = turns[a] * t;
    const double arcsec = constant[a] + (x - std::trunc(x)) * 1296000.0 + ((t3[a] * t + t2[a]) * t + rate[a]) * t;
    const double radians = std::fmod(arcsec, 1296000.0) / kArcsecondsPerRadian;
    const float c = static_cast<float>(std::cos(radians)), s = static_cast<float>(std::sin(radians));
    cosine[a][4] = 1.0f;
    cosine[a][5] = cosine[a][3] = c;
    sine[a][5] = s;
    sine[a][3] = -s;
    cosine[a][6] = cosine[a][2] = 1.0f - 2.0f * s * s;
    sine[a][6] = 2.0f * s * c;
    sine[a][2] = -(2.0f * s * c);
    if (a == 0) {
      cosine[a][7] = c * (4.0f * c * c - 3.0f);
      sine[a][7] = s * (3.0f - 4.0f * s * s);
    }
    if (a >= 2) {
      cosine[a][8] = cosine[a][0] = 8.0f * c * c * (c * c - 1.0f) + 1.0f;
      sine[a][8] = 4.0f * s * c * (1.0f - 2.0f * s * s);
      sine[a][0] = -(4.0f * s * c * (1.0f - 2.0f * s * s));
    }
  }
  double sumPsi = 0.0, sumEps = 0.0;
  for (int row = count - 1; row >= 0; --row) {
    const NutationTerm& term = kNutationTerms[row];
    float c = 1.0f, s = 0.0f;
    for (int a = 0; a < 5; ++a) {
      const int m = term.multiplier[a];
      if (m == 0) continue;
      const float cm = cosine[a][m + 4], sm = sine[a][m + 4];
      const float cNew = c * cm - s * sm;
      s = s * cm + c * sm;
      c = cNew;
    }
    float psi = term.psi, eps = term.eps;
    if (row < 20) {
      psi += term.psiRate * static_cast<float>(t);
      eps += term.epsRate * static_cast<float>(t);
    }
    sumPsi += psi * s;
    sumEps += eps * c;
  }
  deltaPsi = sumPsi * 0.0001;
  deltaEps = sumEps * 0.0001;
}

// The engine groups the rows and drops the branches for speed; the plain
// loop must give the same sums.
TEST_F(PrecessionNutation, NutationAnglesEqualAPlainSinglePrecisionSum) {
  for (Accuracy accuracy : {Accuracy::kFull, Accuracy::kReduced}) {
    for (double t = -0.12; t < -0.08; t += 0.000731) {
      double psi = 0.0, eps = 0.0, expectedPsi = 0.0, expectedEps = 0.0;
      NutationAngles(t, accuracy, psi, eps);
      PlainSinglePrecisionNutation(t, accuracy == Accuracy::kFull ? 106 : 4, expectedPsi, expectedEps);
      EXPECT_NEAR(psi, expectedPsi, 1e-12) << t;
      EXPECT_NEAR(eps, expectedEps, 1e-12) << t;
    }
  }
}

TEST_F(PrecessionNutation, TheTableHoldsTheIau1980Terms) {
  // The first row: the 18.6-year term of the Moon's node.
  EXPECT_EQ(kNutationTerms[0].psi, -171996.0f);
  EXPECT_EQ(kNutationTerms[0].psiRate, -174.2f);
  EXPECT_EQ(kNutationTerms[0].eps, 92025.0f);
  EXPECT_EQ(kNutationTerms[0].epsRate, 8.9f);
  // Every multiplier combination appears once.
  for (int i = 0; i < kNutationTermCount; ++i)
    for (int j = i + 1; j < kNutationTermCount; ++j) {
      bool same = true;
      for (int a = 0; a < 5; ++a) same = same && kNutationTerms[i].multiplier[a] == kNutationTerms[j].multiplier[a];
      EXPECT_FALSE(same) << i + 1 << " and " << j + 1;
    }
}

TEST_F(PrecessionNutation, PrecessionAndNutationMatricesAgreeWithErfa) {
  const ReferenceTable table = ReadReferenceTable("erfa_matrices.csv");
  double largestP = 0.0;
  double largestN = 0.0;
  for (const auto& row : table.rows) {
    const double jd = row[0];
    for (int j = 0; j < 3; ++j) {
      Vector3 out{};
      Precession(engine, kJ2000, Unit(j), jd, out);
      for (int i = 0; i < 3; ++i) largestP = std::fmax(largestP, std::fabs(out[i] - row[1 + 3 * i + j]));
      Nutation(engine, jd, Unit(j), out);
      for (int i = 0; i < 3; ++i) largestN = std::fmax(largestN, std::fabs(out[i] - row[10 + 3 * i + j]));
    }
  }
  EXPECT_LT(largestP, 1e-14);
  // Single-precision nutation angles: about 1e-5" = 5e-11 rad.
  EXPECT_LT(largestN, 5e-10);
  std::printf("[ measured ] matrix elements - ERFA: precession %.2e, nutation %.2e\n", largestP, largestN);
}

TEST_F(PrecessionNutation, PrecessionToTheSameEpochIsTheIdentity) {
  for (double epoch : {kJ2000, 2448000.5, 2433282.5}) {
    for (int j = 0; j < 3; ++j) {
      Vector3 out{};
      Precession(engine, epoch, Unit(j), epoch, out);
      for (int i = 0; i < 3; ++i) EXPECT_NEAR(out[i], i == j ? 1.0 : 0.0, 1e-16) << epoch;
    }
  }
}

TEST_F(PrecessionNutation, PrecessionThereAndBackReturnsTheVector) {
  const Vector3 v{0.3, -0.8, 0.52};
  Vector3 there{};
  Vector3 back{};
  Precession(engine, kJ2000, v, 2448000.5, there);
  Precession(engine, 2448000.5, there, kJ2000, back);
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(back[i], v[i], 1e-9);  // the angles' series are not exactly inverse
  // About 50" a year: ten years move the equinox by some 500".
  const double angle = std::acos((v[0] * there[0] + v[1] * there[1] + v[2] * there[2]) /
                                 (v[0] * v[0] + v[1] * v[1] + v[2] * v[2])) *
                       kArcsecondsPerRadian;
  EXPECT_GT(angle, 100.0);
  EXPECT_LT(angle, 600.0);
}

// A full-accuracy matrix is reused only for exactly its own epochs, so that
// the answer never depends on an earlier call; reduced accuracy reuses it
// for neighbouring epochs.
TEST_F(PrecessionNutation, FullPrecessionReusesItsMatrixOnlyForItsOwnEpochs) {
  const Vector3 w{0.2, 0.7, -0.1};
  Vector3 first{};
  Vector3 neighbour{};
  Vector3 fresh{};
  Precession(engine, kJ2000, w, 2448000.5, first);
  Precession(engine, kJ2000 + 5e-7, w, 2448000.5 + 9e-7, neighbour);
  Engine other{EditionSet::BuiltIn()};
  Precession(other, kJ2000 + 5e-7, w, 2448000.5 + 9e-7, fresh);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(neighbour[i], fresh[i]);
  EXPECT_TRUE(first[0] != neighbour[0] || first[1] != neighbour[1] || first[2] != neighbour[2]);
  engine.SetAccuracy(Accuracy::kReduced);
  Precession(engine, kJ2000, w, 2448000.5, first);
  Precession(engine, kJ2000 + 5e-7, w, 2448000.5 + 9e-7, neighbour);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(neighbour[i], first[i]);
}

TEST_F(PrecessionNutation, ReducedPrecessionReusesItsMatrixWithinADay) {
  engine.SetAccuracy(Accuracy::kReduced);
  const Vector3 w{0.2, 0.7, -0.1};
  Vector3 base{};
  Vector3 out{};
  Precession(engine, kJ2000, w, 2448100.0, base);
  // A table stepped by a quarter of a day: the first matrix serves the
  // three following lines and is recomputed on the fourth.
  for (double step : {0.25, 0.5, 0.75}) {
    Precession(engine, kJ2000, w, 2448100.0 + step, out);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(out[i], base[i]) << step;
  }
  Precession(engine, kJ2000, w, 2448101.0, out);
  EXPECT_NE(out[0], base[0]);
  engine.SetAccuracy(Accuracy::kFull);
  Vector3 full{};
  Precession(engine, kJ2000, w, 2448101.0, full);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(out[i], full[i]);  // computed afresh, not reused
  // The other epoch counts too.
  engine.SetAccuracy(Accuracy::kReduced);
  Precession(engine, kJ2000 + 1.0, w, 2448101.0, out);
  Precession(engine, kJ2000, w, 2448101.0, base);
  EXPECT_NE(out[0], base[0]);
}

TEST_F(PrecessionNutation, ReducedNutationReusesItsMatrixWithinADay) {
  engine.SetAccuracy(Accuracy::kReduced);
  const Vector3 w{0.2, 0.7, -0.1};
  Vector3 first{};
  Vector3 out{};
  Nutation(engine, 2448030.0, w, first);  // far from any earlier call: computed
  Nutation(engine, 2448040.0, w, first);
  Nutation(engine, 2448040.9, w, out);  // 0.9 day apart: the same matrix
  for (int i = 0; i < 3; ++i) EXPECT_EQ(out[i], first[i]);
  Nutation(engine, 2448041.0, w, out);  // 1.0 day apart: a new matrix
  EXPECT_TRUE(out[0] != first[0] || out[1] != first[1] || out[2] != first[2]);
  Vector3 again{};
  Nutation(engine, 2448041.0, w, again);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(again[i], out[i]);
}

TEST_F(PrecessionNutation, FullNutationIsComputedOnEveryCall) {
  const Vector3 w{0.2, 0.7, -0.1};
  Vector3 a{};
  Vector3 b{};
  Nutation(engine, 2448040.0, w, a);
  Nutation(engine, 2448040.1, w, b);
  EXPECT_TRUE(a[0] != b[0] || a[1] != b[1] || a[2] != b[2]);
}

TEST_F(PrecessionNutation, NutationRotatesByTheAnglesOfDate) {
  // The equinox moves along the equator by dpsi cos(eps): the image of x has
  // right ascension atan2(n21, n11) = dpsi cos eps to first order.
  const double jd = 2448075.5;
  const double t = (jd - kJ2000) / 36525.0;
  double deltaPsi = 0.0;
  double deltaEps = 0.0;
  NutationAngles(t, Accuracy::kFull, deltaPsi, deltaEps);
  Vector3 x{};
  Nutation(engine, jd, Unit(0), x);
  const double eps = (MeanObliquity(t) + deltaEps) / kArcsecondsPerRadian;
  EXPECT_NEAR(std::atan2(x[1], x[0]) * kArcsecondsPerRadian, deltaPsi * std::cos(eps), 1e-6);
  // A rotation keeps lengths.
  EXPECT_NEAR(x[0] * x[0] + x[1] * x[1] + x[2] * x[2], 1.0, 1e-15);
}

}  // namespace

}  // namespace astrotab
