#pragma once
// The apparent place of one target through time, for the search of its
// events: places from the engine at nodes on a grid (every half day for
// the Moon, every day for Mercury, every two days for the others), and
// between two nodes the polynomial of degree five through the six nearest
// ones, with its rates. The Greenwich apparent sidereal time goes linearly
// between two nodes (the equation of the equinoxes bends it by 2 ms, 0.03",
// in two days).
// The nodes stand at whole multiples of their spacing, so that a place does
// not depend on where a search began. Near the ends of the tables the six
// nodes shift to lie inside them. Internal to the rise and set search.

#include <array>
#include <cstdint>
#include <limits>

#include "astrotab/engine.h"
#include "astrotab/riseset.h"
#include "astrotab/types.h"

namespace astrotab {

// The place and the Greenwich hour angle at an instant.
struct TrackPoint {
  double greenwichHourAngle = 0.0;  // hours, any whole turns added
  double greenwichHourAngleRate = 0.0;  // hours per day
  double dec = 0.0;                 // degrees
  double decRate = 0.0;             // degrees per day
  double sinDec = 0.0, cosDec = 1.0;            // of the declination
  double sinDecRate = 0.0, cosDecRate = 0.0;    // per day
  double horizParallax = 0.0;       // seconds of arc (0 for a star)
  double semidiameter = 0.0;        // seconds of arc (0 for a star)
};

class PlaceTrack {
 public:
  PlaceTrack(const Target& target, TimeConvention convention);

  // The point at instant t (the convention's number).
  //   Status: kOk; the engine's status of a node the polynomial needs (a
  //   window status near the ends of the tables, kNoPlace, kUnknownTarget);
  //   a window status for an instant too far from every table to grid.
  Status At(Engine& engine, double t, TrackPoint& point);

  const Target& GetTarget() const { return target_; }

 private:
  static constexpr int kStencil = 6;      // nodes of one polynomial
  static constexpr int kNodeSlots = 16;   // nodes kept, by index
  static constexpr int kCellSlots = 4;    // polynomials kept
  static constexpr int64_t kNoIndex = std::numeric_limits<int64_t>::min();

  struct Node {
    int64_t index = kNoIndex;
    Status status = Status::kOk;
    double ra = 0.0;             // hours, [0, 24)
    double dec = 0.0;            // degrees
    double horizParallax = 0.0;  // seconds of arc
    double semidiameter = 0.0;   // seconds of arc
    double gast = 0.0;           // hours, [0, 24)
  };

  // One interval between nodes: the polynomials of the quantities through
  // its stencil, in powers of u, the time from the interval's first node in
  // node spacings.
  struct Cell {
    int64_t index = kNoIndex;
    Status status = Status::kOk;
    std::array<std::array<double, kStencil>, 6> powers{};  // ra, dec, parallax, semidiameter, sin and cos dec
    double gast = 0.0;   // hours at the interval's first node
    double gastStep = 0.0;  // hours to the next node
  };

  const Node& NodeAt(Engine& engine, int64_t index);
  const Cell& CellAt(Engine& engine, int64_t index);
  void FillCell(Engine& engine, Cell& cell);

  Target target_;
  TimeConvention convention_;
  double spacing_ = 1.0;  // days between nodes
  double inverseSpacing_ = 1.0;
  bool disk_ = false;     // a body: parallax and semidiameter
  std::array<Node, kNodeSlots> nodes_{};
  std::array<Cell, kCellSlots> cells_{};
  int nextCell_ = 0;  // the cell slot replaced next
  int lastCell_ = 0;  // the cell slot used last
};

}  // namespace astrotab
