// The compiled half of the Python module astrotab: engines, places over numpy
// arrays of dates (looped in C++ without the GIL), the physical ephemeris,
// sidereal time, navigation, catalogs and the time helpers. The Python half
// (astrotab/__init__.py) gives them their Pythonic face and docstrings.

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <sched.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "astrotab/astrotab.h"
#include "catalog/catalog_file.h"
#include "catalog/catalog_record.h"
#include "catalog/object_lookup.h"
#include "catalog/star_catalog.h"
#include "format/date_text.h"
#include "format/julian_date.h"

namespace py = pybind11;

namespace astrotab {

namespace {

// The reasons an answer is missing, raised as the Python exceptions the
// module's __init__ defines (registered at import).
struct ModuleErrors {
  py::object outsideWindow;
  py::object unknownObject;
  py::object noPlace;
  py::object notConverged;
};
ModuleErrors& Errors() {
  // Set once at import, under the GIL, and read only afterwards; kept to the
  // end of the process (Python objects must not be destroyed after the
  // interpreter).
  static ModuleErrors* errors = new ModuleErrors();
  return *errors;
}

// A target as Python holds it.
struct PyTarget {
  Target target;
};

[[noreturn]] void RaiseStatus(Status status, const EditionSet& editions, double jd) {
  const std::string why(StatusText(status));
  switch (status) {
    case Status::kBeforeWindow:
    case Status::kAfterWindow: {
      py::object error = Errors().outsideWindow(why + " (JD " + std::to_string(jd) + ")", editions.First(),
                                                editions.Last(), jd);
      PyErr_SetObject(Errors().outsideWindow.ptr(), error.ptr());
      throw py::error_already_set();
    }
    case Status::kUnknownTarget:
      PyErr_SetString(Errors().unknownObject.ptr(), why.c_str());
      throw py::error_already_set();
    case Status::kNotConverged:
      PyErr_SetString(Errors().notConverged.ptr(), why.c_str());
      throw py::error_already_set();
    default:
      PyErr_SetString(Errors().noPlace.ptr(), why.c_str());
      throw py::error_already_set();
  }
}

Accuracy AccuracyOf(const std::string& accuracy) {
  if (accuracy == "full") return Accuracy::kFull;
  if (accuracy == "reduced") return Accuracy::kReduced;
  throw py::value_error("accuracy must be 'full' or 'reduced', not '" + accuracy + "'");
}

PlaceKind PlaceKindOf(const std::string& kind) {
  if (kind == "apparent") return PlaceKind::kApparent;
  if (kind == "astrometric") return PlaceKind::kAstrometric;
  throw py::value_error("kind must be 'apparent' or 'astrometric', not '" + kind + "'");
}

// ----------------------------------------------------------------- targets

std::string Upper(std::string text) {
  for (char& c : text) c = ToUpperChar(c);
  return text;
}

// A body by its name or number, or a star of the built-in catalog by one of
// its names, as the menu's object question reads them.
PyTarget TargetOfName(const std::string& name) {
  const std::string upper = Upper(name);
  for (int number = 0; number < kBodyCount; ++number) {
    if (Upper(std::string(BodyName(static_cast<Body>(number)))) == upper) return {static_cast<Body>(number)};
  }
  CatalogInMemory builtIn;
  ObjectDescriptor object;
  CatalogReadErrors errors;
  // A whole name before an abbreviation: "Deneb" is Deneb, not Denebola.
  LookupWholeNameFirst(builtIn, ToName8(name), object, errors);
  const Result<Target> target = TargetOf(builtIn.page, object.objectCode);
  if (!target.Ok()) {
    PyErr_SetString(Errors().unknownObject.ptr(), ("no body or built-in star is named '" + name + "'").c_str());
    throw py::error_already_set();
  }
  return {target.value};
}

PyTarget TargetOfNumber(int number) {
  if (!IsBodyNumber(number)) {
    PyErr_SetString(Errors().unknownObject.ptr(), ("no body has the number " + std::to_string(number)).c_str());
    throw py::error_already_set();
  }
  return {static_cast<Body>(number)};
}

// ----------------------------------------------------------------- the engine

// An engine of the module: one Python thread at a time (a lock keeps two
// from meeting inside it); array calls may spread over engines of their own.
class PyEngine {
 public:
  PyEngine(std::shared_ptr<const EditionSet> editions, Accuracy accuracy)
      : engine_(editions, accuracy), editions_(std::move(editions)) {}

  Engine& engine() { return engine_; }
  const EditionSet& editions() const { return *editions_; }
  const std::shared_ptr<const EditionSet>& shared() const { return editions_; }
  std::mutex& lock() { return lock_; }

 private:
  Engine engine_;
  std::shared_ptr<const EditionSet> editions_;
  std::mutex lock_;
};

std::shared_ptr<const EditionSet> EditionsOf(std::optional<int> year, std::optional<std::string> edition) {
  if (year && edition) throw py::value_error("give a year or an edition file, not both");
  if (edition) {
    const LoadedEdition loaded = LoadEditionFile(edition->c_str());
    if (loaded.status != EditionFileStatus::kDone) {
      throw py::value_error("the edition file " + *edition + " " + std::string(EditionFileStatusText(loaded.status)));
    }
    return EditionSet::Of(loaded.edition);
  }
  if (!year) return ShippedEditions();
  if (*year == kBuiltInEditionYear) return EditionSet::BuiltIn();
  if (*year < kFirstEditionYear || *year > kLastEditionYear) {
    throw py::value_error("there are editions for the years " + std::to_string(kFirstEditionYear) + " to " +
                          std::to_string(kLastEditionYear));
  }
  // The year's own DE405 edition, alone.
  const auto shipped = ShippedEditions();
  const Edition* found = shipped->For(EditionWindow(static_cast<int16_t>(*year)).middle);
  if (found == nullptr || found->year != *year) throw py::value_error("the edition of " + std::to_string(*year) + " is not installed");
  return EditionSet::Of(std::shared_ptr<const Edition>(shipped, found));
}

// ----------------------------------------------------------------- places

struct PlaceRow {
  double raHours, decDeg, distanceAu, parallaxArcsec, semidiameterArcsec;
};

py::dtype PlaceDtype() {
  py::list fields;
  for (const char* name : {"ra_hours", "dec_deg", "distance_au", "parallax_arcsec", "semidiameter_arcsec"}) {
    fields.append(py::make_tuple(name, "<f8"));
  }
  return py::dtype::from_args(fields);
}

// The places of many dates. Full-accuracy answers depend on nothing but their
// arguments, so the dates are shared out among threads, each with an engine of
// its own over the same editions; reduced accuracy keeps the one engine and
// the order of the dates (its answers depend on what came before).
struct Failure {
  Status status = Status::kOk;
  std::size_t index = 0;
};

// The processors this process may run on (its affinity, not the machine's count).
unsigned UsableProcessors() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (::sched_getaffinity(0, sizeof set, &set) != 0) return 1;
  return static_cast<unsigned>(CPU_COUNT(&set));
}

template <class Compute>
Failure ForEachDate(PyEngine& self, std::size_t count, const Compute& compute) {
  constexpr unsigned kMostThreads = 8;
  constexpr std::size_t kLeastDatesToSpread = 4096;  // below this a thread costs more than it saves
  const bool spread = self.engine().GetAccuracy() == Accuracy::kFull && count >= kLeastDatesToSpread;
  const unsigned workers = spread ? std::clamp(UsableProcessors(), 1u, kMostThreads) : 1u;
  std::vector<Failure> failures(workers);
  const auto run = [&](unsigned worker, Engine& engine) {
    const std::size_t begin = count * worker / workers;
    const std::size_t end = count * (worker + 1) / workers;
    for (std::size_t k = begin; k < end; ++k) {
      const Status status = compute(engine, k);
      if (status != Status::kOk) {
        failures[worker] = {status, k};
        return;
      }
    }
  };
  {
    py::gil_scoped_release released;
    if (workers == 1) {
      run(0, self.engine());
    } else {
      std::vector<std::thread> threads;
      for (unsigned w = 1; w < workers; ++w) {
        threads.emplace_back([&, w] {
          Engine own(self.shared(), Accuracy::kFull);
          run(w, own);
        });
      }
      run(0, self.engine());
      for (std::thread& thread : threads) thread.join();
    }
  }
  for (const Failure& failure : failures) {
    if (failure.status != Status::kOk) return failure;
  }
  return {};
}

py::object Places(PyEngine& self, const Target& target, const py::array_t<double, py::array::c_style | py::array::forcecast>& dates,
                  PlaceKind kind) {
  const std::lock_guard<std::mutex> guard(self.lock());
  std::vector<py::ssize_t> shape(dates.shape(), dates.shape() + dates.ndim());
  py::array result(PlaceDtype(), shape);
  auto* rows = static_cast<PlaceRow*>(result.mutable_data());
  const double* jd = dates.data();
  const auto count = static_cast<std::size_t>(dates.size());
  const Failure failure = ForEachDate(self, count, [&](Engine& engine, std::size_t k) {
    const Result<Place> place = engine.PlaceOf(target, jd[k], kind);
    const Place& p = place.value;
    rows[k] = {p.raHours, p.decDeg, p.distanceAu, p.horizontalParallaxArcsec, p.semidiameterArcsec};
    return place.status;
  });
  if (failure.status != Status::kOk) RaiseStatus(failure.status, self.editions(), jd[failure.index]);
  return result;
}

py::tuple Place1(PyEngine& self, const Target& target, double jd, PlaceKind kind) {
  const std::lock_guard<std::mutex> guard(self.lock());
  const Result<Place> place = self.engine().PlaceOf(target, jd, kind);
  if (!place.Ok()) RaiseStatus(place.status, self.editions(), jd);
  const Place& p = place.value;
  return py::make_tuple(p.raHours, p.decDeg, p.distanceAu, p.horizontalParallaxArcsec, p.semidiameterArcsec);
}

// ----------------------------------------------------------------- sidereal time

SiderealKind SiderealKindOf(const std::string& kind) {
  if (kind == "apparent") return SiderealKind::kApparent;
  if (kind == "mean") return SiderealKind::kMean;
  throw py::value_error("kind must be 'apparent' or 'mean', not '" + kind + "'");
}

py::array_t<double> SiderealTimes(PyEngine& self, const py::array_t<double, py::array::c_style | py::array::forcecast>& dates,
                                  SiderealKind kind) {
  const std::lock_guard<std::mutex> guard(self.lock());
  std::vector<py::ssize_t> shape(dates.shape(), dates.shape() + dates.ndim());
  py::array_t<double> result(shape);
  double* out = result.mutable_data();
  const double* jd = dates.data();
  const auto count = static_cast<std::size_t>(dates.size());
  ForEachDate(self, count, [&](Engine& engine, std::size_t k) {
    // The whole days and the fraction apart, as the sidereal time table does.
    const double whole = std::trunc(jd[k]);
    out[k] = engine.SiderealTime(whole, jd[k] - whole, kind);
    return Status::kOk;
  });
  return result;
}

// ----------------------------------------------------------------- physical ephemeris

py::dict PhysicalOf(PyEngine& self, const PyTarget& target, double jd) {
  const Body* body = std::get_if<Body>(&target.target);
  if (body == nullptr) {
    PyErr_SetString(Errors().noPlace.ptr(), "a star has no physical ephemeris");
    throw py::error_already_set();
  }
  const std::lock_guard<std::mutex> guard(self.lock());
  const Result<PhysicalData> result = PhysicalEphemeris(self.engine(), jd, *body);
  if (!result.Ok()) RaiseStatus(result.status, self.editions(), jd);
  const PhysicalData& d = result.value;
  const auto noneIfAbsent = [](double value) -> py::object {
    if (value >= kNoMagnitude) return py::none();
    return py::float_(value);
  };
  py::dict out;
  out["light_time_min"] = d.lightTime;
  out["magnitude"] = noneIfAbsent(d.magnitude);
  out["surface_brightness"] = noneIfAbsent(d.surfaceBrightness);
  out["equatorial_diameter_arcsec"] = d.equatorialDiameter;
  out["polar_diameter_arcsec"] = d.polarDiameter;
  out["illuminated_fraction"] = d.illuminatedFraction;
  out["phase_angle_deg"] = d.phaseAngle;
  out["defect_arcsec"] = d.defect;
  out["sub_earth_longitude_deg"] = d.subEarthLongitude;
  out["sub_earth_latitude_deg"] = d.subEarthLatitude;
  out["sub_solar_longitude_deg"] = d.subSolarLongitude;
  out["sub_solar_latitude_deg"] = d.subSolarLatitude;
  out["sub_solar_distance_arcsec"] = d.subSolarDistance;
  out["sub_solar_position_angle_deg"] = d.subSolarPositionAngle;
  out["north_pole_distance_arcsec"] = d.northPoleDistance;
  out["north_pole_position_angle_deg"] = d.northPolePositionAngle;
  return out;
}

// ----------------------------------------------------------------- phases, elongations, conjunctions

// The side of the Sun as a letter, or "" for the Sun itself.
std::string SideWordOf(SunSide side) {
  const char letter = SunSideLetter(side);
  return letter == ' ' ? std::string() : std::string(1, letter);
}

Body BodyOfTarget(const PyTarget& target) {
  const Body* body = std::get_if<Body>(&target.target);
  if (body == nullptr) {
    PyErr_SetString(Errors().unknownObject.ptr(), "a star has no elongation here: give a body");
    throw py::error_already_set();
  }
  return *body;
}

py::list MoonPhasesOf(PyEngine& self, double jdFrom, double jdTo) {
  const std::lock_guard<std::mutex> guard(self.lock());
  std::vector<MoonPhaseEvent> events;
  Status status = Status::kOk;
  {
    py::gil_scoped_release released;
    status = MoonPhases(self.engine(), jdFrom, jdTo, events);
  }
  if (status != Status::kOk) RaiseStatus(status, self.editions(), status == Status::kBeforeWindow ? jdFrom : jdTo);
  py::list rows;
  for (const MoonPhaseEvent& event : events) rows.append(py::make_tuple(std::string(MoonPhaseKey(event.phase)), event.jdUt, event.jdTdt));
  return rows;
}

py::list PlanetEventsOf(PyEngine& self, const PyTarget& target, double jdFrom, double jdTo) {
  const Body body = BodyOfTarget(target);
  const std::lock_guard<std::mutex> guard(self.lock());
  std::vector<PlanetEvent> events;
  Status status = Status::kOk;
  {
    py::gil_scoped_release released;
    status = PlanetEvents(self.engine(), body, jdFrom, jdTo, events);
  }
  if (status == Status::kUnknownTarget) {
    PyErr_SetString(Errors().unknownObject.ptr(), "conjunctions and oppositions are those of a planet, Mercury .. Pluto");
    throw py::error_already_set();
  }
  if (status != Status::kOk) RaiseStatus(status, self.editions(), status == Status::kBeforeWindow ? jdFrom : jdTo);
  py::list rows;
  for (const PlanetEvent& event : events) {
    rows.append(py::make_tuple(std::string(BodyName(event.body)), std::string(PlanetEventKey(event.kind)), event.jdUt, event.jdTdt,
                               event.elongationDeg));
  }
  return rows;
}

py::array_t<double> Elongations(PyEngine& self, const PyTarget& target,
                                const py::array_t<double, py::array::c_style | py::array::forcecast>& dates) {
  const Body body = BodyOfTarget(target);
  const std::lock_guard<std::mutex> guard(self.lock());
  std::vector<py::ssize_t> shape(dates.shape(), dates.shape() + dates.ndim());
  py::array_t<double> result(shape);
  double* out = result.mutable_data();
  const double* jd = dates.data();
  const auto count = static_cast<std::size_t>(dates.size());
  const Failure failure = ForEachDate(self, count, [&](Engine& engine, std::size_t k) {
    const Result<double> elongation = ElongationOf(engine, body, jd[k]);
    out[k] = elongation.value;
    return elongation.status;
  });
  if (failure.status != Status::kOk) RaiseStatus(failure.status, self.editions(), jd[failure.index]);
  return result;
}

py::list ConfigurationAt(PyEngine& self, double jdTdt) {
  const std::lock_guard<std::mutex> guard(self.lock());
  DailyConfiguration configuration;
  const Status status = ComputeDailyConfiguration(self.engine(), jdTdt, configuration);
  if (status != Status::kOk) RaiseStatus(status, self.editions(), jdTdt);
  py::list rows;
  for (const int16_t k : configuration.order) {
    const BodyConfiguration& body = configuration.bodies[static_cast<std::size_t>(k)];
    const bool sun = body.body == Body::kSun;
    const auto unlessSun = [sun](double value) -> py::object { return sun ? py::none() : py::object(py::float_(value)); };
    py::dict row;
    row["name"] = std::string(BodyName(body.body));
    row["ra_hours"] = body.place.raHours;
    row["dec_deg"] = body.place.decDeg;
    row["distance_au"] = body.place.distanceAu;
    row["elongation_deg"] = body.elongationDeg;
    row["hour_angle_difference_hours"] = body.hourAngleDifferenceHours;
    row["side"] = SideWordOf(body.side);
    row["moon_longitude_difference_deg"] =
        body.body == Body::kMoon ? py::object(py::float_(body.moonLongitudeDifferenceDeg)) : py::none();
    row["magnitude"] = (sun || body.magnitude >= kNoMagnitude) ? py::none() : py::object(py::float_(body.magnitude));
    row["diameter_arcsec"] = unlessSun(body.diameterArcsec);
    row["illuminated_fraction"] = unlessSun(body.illuminatedFraction);
    rows.append(row);
  }
  return rows;
}

// ----------------------------------------------------------------- rises, sets and twilights of dates

TimeConvention TimeConventionOf(const std::string& time) {
  if (time == "ut") return TimeConvention::kUt;
  if (time == "table") return TimeConvention::kOneNumber;
  throw py::value_error("time must be 'ut' or 'table', not '" + time + "'");
}

py::object NumberOrNone(double value) { return std::isfinite(value) ? py::object(py::float_(value)) : py::none(); }

py::dict CrossingOf(const CrossingEvent& event, bool azimuth) {
  py::dict row;
  row["kind"] = std::string(EventKindName(event.kind));
  row["jd"] = NumberOrNone(event.jd);
  if (azimuth) {
    row["azimuth_deg"] = NumberOrNone(event.azimuthDeg);
    row["count"] = event.count;
  }
  return row;
}

// The most dates one call gives: a century of days.
constexpr int kMostEventDates = 36525;

py::list DailyEventsOf(PyEngine& self, const PyTarget& target, double firstDate, int days, double latitude,
                       double longitude, double zone, const std::string& time) {
  const TimeConvention convention = TimeConventionOf(time);
  if (days < 1 || days > kMostEventDates) throw py::value_error("days must be 1 .. 36525");
  const std::lock_guard<std::mutex> guard(self.lock());
  std::vector<DayEvents> events(static_cast<std::size_t>(days));
  Status status = Status::kOk;
  {
    py::gil_scoped_release released;
    status = EventsOfDates(self.engine(), target.target, Observer{latitude, longitude, zone}, convention, firstDate,
                           events);
  }
  if (status != Status::kOk) RaiseStatus(status, self.editions(), firstDate);
  py::list rows;
  for (const DayEvents& day : events) {
    py::dict row;
    row["local_midnight"] = day.localMidnight;
    py::dict transit;
    transit["kind"] = std::string(EventKindName(day.transit.kind));
    transit["jd"] = NumberOrNone(day.transit.jd);
    transit["altitude_deg"] = NumberOrNone(day.transit.altitudeDeg);
    transit["apparent_altitude_deg"] = NumberOrNone(day.transit.apparentAltitudeDeg);
    transit["north_of_zenith"] = day.transit.northOfZenith;
    row["transit"] = transit;
    row["rise"] = CrossingOf(day.rise, true);
    row["set"] = CrossingOf(day.set, true);
    py::list morning, evening;
    for (int k = 0; k < kTwilightKinds; ++k) {
      morning.append(CrossingOf(day.morning[static_cast<std::size_t>(k)], false));
      evening.append(CrossingOf(day.evening[static_cast<std::size_t>(k)], false));
    }
    row["morning"] = morning;
    row["evening"] = evening;
    rows.append(row);
  }
  return rows;
}

// ----------------------------------------------------------------- navigation

py::list NavigationOf(PyEngine& self, const std::vector<std::pair<std::string, Target>>& targets, double jdUt,
                      double latitude, double longitude) {
  const std::lock_guard<std::mutex> guard(self.lock());
  NavigationInstant instant;
  PrepareNavigationInstant(self.engine(), jdUt, latitude, longitude, instant);
  py::list rows;
  for (const auto& [name, target] : targets) {
    NavigationData data;
    const Status status = ComputeNavigationData(self.engine(), instant, target, data);
    if (status == Status::kNoPlace) continue;  // the Earth, a star whose values give none
    if (status != Status::kOk) RaiseStatus(status, self.editions(), instant.jdTdt);
    py::dict row;
    row["name"] = name;
    row["gha_deg"] = data.gha;
    row["dec_deg"] = data.dec;
    row["hc_deg"] = data.hc;
    row["zn_deg"] = data.zn;
    const bool corrected = HasCorrections(data);
    row["refraction_arcmin"] = corrected ? py::object(py::float_(data.refr)) : py::none();
    row["semidiameter_arcmin"] = corrected ? py::object(py::float_(data.sd)) : py::none();
    row["parallax_arcmin"] = corrected ? py::object(py::float_(data.pa)) : py::none();
    row["total_arcmin"] = corrected ? py::object(py::float_(data.sum)) : py::none();
    rows.append(row);
  }
  py::dict aries;
  aries["name"] = "ARIES";
  aries["gha_deg"] = instant.ghaAries;
  rows.append(aries);
  return rows;
}

// The navigation list: the six bodies and the 57 navigational stars of the
// built-in catalog, with the names the table prints.
std::vector<std::pair<std::string, Target>> NavigationTargets() {
  CatalogInMemory builtIn;
  std::vector<std::pair<std::string, Target>> list;
  for (int16_t index = 1; index <= kNavigationListSize; ++index) {
    Name8 name;
    NavigationListName(index, name);
    ObjectDescriptor object;
    LookupObject(builtIn, name, object);
    const Result<Target> target = TargetOf(builtIn.page, object.objectCode);
    if (!target.Ok()) continue;
    std::string shown(object.objectName.data(), object.objectName.size());
    while (!shown.empty() && shown.back() == ' ') shown.pop_back();
    list.emplace_back(shown, target.value);
  }
  return list;
}

// ----------------------------------------------------------------- catalogs

std::string Trimmed(const Name8& name) {
  std::string text(name.data(), name.size());
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

py::dict StarRow(int number, const StarRecord& record) {
  py::dict row;
  row["number"] = number;
  row["names"] = py::make_tuple(py::bytes(Trimmed(record.designation)), py::bytes(Trimmed(record.properName)),
                                py::bytes(Trimmed(record.dmNumber)));
  row["star"] = StarOf(record);
  return row;
}

py::list CatalogStars(const std::string& nameOrPath) {
  py::list rows;
  if (nameOrPath == "builtin" || nameOrPath == "1") {
    for (int slot = 1; slot <= kCatalogPageSize; ++slot) rows.append(StarRow(slot, kBuiltInStars[static_cast<std::size_t>(slot - 1)]));
    return rows;
  }
  const CatalogFileHandle file = OpenCatalogFile(nameOrPath);
  if (!file) throw py::value_error("the catalog file " + nameOrPath + " cannot be opened (or is no regular file)");
  CatalogRecordBytes header{};
  if (ReadCatalogRecord(file.get(), 1, header) != 0) throw py::value_error("the catalog file " + nameOrPath + " has no header");
  const int16_t count = ParseCatalogNumber(HeaderCountText(header));
  if (count < 1) throw py::value_error("the catalog file " + nameOrPath + " has no count of records");
  for (int k = 1; k <= count; ++k) {
    CatalogRecordBytes bytes{};
    if (ReadCatalogRecord(file.get(), k + 1, bytes) != 0) {
      throw py::value_error("the catalog file " + nameOrPath + " ends at record " + std::to_string(k + 1));
    }
    rows.append(StarRow(k, DecodeStarRecord(bytes)));
  }
  return rows;
}

// ----------------------------------------------------------------- time helpers

double JulianDateOfText(const std::string& text) {
  const std::optional<DateText> date = ParseDateText(text, JulianDateNow());
  if (!date) throw py::value_error("'" + text + "' is no date (2027-03-15, 2027-03-15T18:30:00+05:30, now, or a Julian date)");
  // A zone written after the time: the instant in UT.
  return date->jd - date->zoneHours.value_or(0.0) / 24.0;
}

std::string IsoOfJulianDate(double jd) {
  if (!std::isfinite(jd)) throw py::value_error("a Julian date must be a finite number");
  // Milliseconds, counted from 0h of the day so that rounding carries into it.
  const double start = std::floor(jd - 0.5) + 0.5;
  long long milliseconds = std::llround((jd - start) * 86400000.0);
  double day = start;
  if (milliseconds >= 86400000LL) {
    milliseconds -= 86400000LL;
    day += 1.0;
  }
  const CalendarDate date = FromJulianDate(day);
  if (date.year == kInvalidDateField) throw py::value_error("the Julian date lies outside the calendar this module writes");
  char text[96];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02lld:%02lld:%02lld.%03lld", date.year, date.month, date.day,
                milliseconds / 3600000LL, milliseconds / 60000LL % 60, milliseconds / 1000LL % 60, milliseconds % 1000);
  return text;
}

// ----------------------------------------------------------------- sights and fixes
// (the sextant sight reduced to its intercept, the fix from several)

// The exceptions of a sight that cannot be reduced and of a fix that cannot
// be made (registered at import, as the others).
struct SightErrors {
  py::object sight;
  py::object noFix;
};
SightErrors& SightErrorTypes() {
  static SightErrors* errors = new SightErrors();
  return *errors;
}

Limb LimbOf(const std::string& limb) {
  if (const std::optional<Limb> known = LimbOfName(limb)) return *known;
  throw py::value_error("limb must be 'lower', 'upper' or 'center', not '" + limb + "'");
}

// The Python arguments of one sight.
struct PySight {
  PyTarget target;
  double jdUt = 0.0;
  double hsDeg = 0.0;
  double ieArcmin = 0.0;
  double heightOfEyeM = 0.0;
  double temperatureC = kStandardTemperatureC;
  double pressureHpa = kStandardPressureHpa;
  std::string limb = "lower";
};

Sight SightOf(const PySight& s) {
  Sight sight;
  sight.target = s.target.target;
  sight.jdUt = s.jdUt;
  sight.reading = {s.hsDeg, s.ieArcmin, s.heightOfEyeM, s.temperatureC, s.pressureHpa, LimbOf(s.limb)};
  return sight;
}

// A sight the engine could not place or reduce, raised; prefix names it in a fix.
[[noreturn]] void RaiseSight(const ReducedSight& r, const EditionSet& editions, const std::string& prefix) {
  if (r.placeStatus != Status::kOk) {
    const std::string why = prefix + std::string(StatusText(r.placeStatus));
    if (r.placeStatus == Status::kBeforeWindow || r.placeStatus == Status::kAfterWindow) {
      py::object error = Errors().outsideWindow(why + " (JD " + std::to_string(r.jdTdt) + ")", editions.First(),
                                                editions.Last(), r.jdTdt);
      PyErr_SetObject(Errors().outsideWindow.ptr(), error.ptr());
      throw py::error_already_set();
    }
    PyErr_SetString((r.placeStatus == Status::kUnknownTarget ? Errors().unknownObject : Errors().noPlace).ptr(),
                    why.c_str());
    throw py::error_already_set();
  }
  PyErr_SetString(SightErrorTypes().sight.ptr(), (prefix + std::string(SightStatusText(r.status))).c_str());
  throw py::error_already_set();
}

py::dict SightRow(const ReducedSight& r, Limb limb) {
  const AltitudeCorrections& c = r.corrections;
  py::dict row;
  row["kind"] = std::string(SightBodyKindName(r.body.kind));
  row["jd_ut"] = r.jdUt;
  row["delta_t_s"] = r.deltaTSeconds;
  row["jd_tdt"] = r.jdTdt;
  row["gha_deg"] = r.body.ghaDeg;
  row["dec_deg"] = r.body.decDeg;
  row["semidiameter_arcsec"] = r.body.semidiameterArcsec;
  row["parallax_arcsec"] = r.body.horizontalParallaxArcsec;
  row["lat_deg"] = r.assumed.latitudeDeg;
  row["lon_deg"] = r.assumed.longitudeDeg;
  row["limb"] = std::string(LimbName(SightedLimb(r.body.kind, limb)));
  row["hs_deg"] = c.hsDeg;
  row["index_correction_arcmin"] = c.indexCorrection;
  row["dip_arcmin"] = c.dip;
  row["ha_deg"] = c.haDeg;
  row["standard_refraction_arcmin"] = c.standardRefraction;
  row["atmosphere_factor"] = c.atmosphereFactor;
  row["refraction_arcmin"] = c.refraction;
  row["semidiameter_arcmin"] = c.semidiameter;
  row["parallax_in_altitude_arcmin"] = c.parallax;
  row["oblateness_arcmin"] = c.oblateness;
  row["ho_deg"] = c.hoDeg;
  row["hc_deg"] = r.intercept.hcDeg;
  row["zn_deg"] = r.intercept.znDeg;
  row["intercept_nm"] = r.intercept.interceptNm;
  row["sense"] = std::string(InterceptSenseName(r.intercept.sense));
  return row;
}

py::dict SightOfEngine(PyEngine& self, const PySight& given, double latitude, double longitude) {
  const Sight sight = SightOf(given);
  const std::lock_guard<std::mutex> guard(self.lock());
  const ReducedSight r = ReduceTargetSight(self.engine(), sight, GeoPosition{latitude, longitude});
  if (!r.Ok()) RaiseSight(r, self.editions(), "");
  return SightRow(r, sight.reading.limb);
}

py::dict EllipseRow(const ErrorEllipse& e) {
  py::dict row;
  row["semi_major_nm"] = e.semiMajorNm;
  row["semi_minor_nm"] = e.semiMinorNm;
  row["major_axis_deg"] = e.majorAxisDeg;
  return row;
}

const char* FixStatusName(FixStatus status) {
  switch (status) {
    case FixStatus::kOk: return "ok";
    case FixStatus::kTooFewSights: return "too_few_sights";
    case FixStatus::kInvalidInput: return "invalid_input";
    case FixStatus::kRunTooLong: return "run_too_long";
    case FixStatus::kLinesNearlyParallel: return "lines_nearly_parallel";
    case FixStatus::kTooNearPole: return "too_near_pole";
    case FixStatus::kNotConverged: return "not_converged";
    case FixStatus::kSightNotReduced: break;
  }
  return "sight_not_reduced";
}

py::dict FixOfEngine(PyEngine& self, const std::vector<PySight>& given, double latitude, double longitude,
                     std::optional<double> course, std::optional<double> speed, std::optional<double> fixJdUt) {
  if (course.has_value() != speed.has_value()) throw py::value_error("a running fix needs both course and speed");
  std::vector<Sight> sights;
  sights.reserve(given.size());
  for (const PySight& s : given) sights.push_back(SightOf(s));
  SightFixRequest request;
  request.start = {latitude, longitude};
  request.fixJdUt = fixJdUt;
  if (course) request.run = CourseAndSpeed{*course, *speed};
  SightFix result;
  {
    const std::lock_guard<std::mutex> guard(self.lock());
    result = FixFromSights(self.engine(), sights, request);
  }
  if (result.failedSight) {
    const std::size_t k = *result.failedSight;
    RaiseSight(result.sights.back(), self.editions(), "sight " + std::to_string(k + 1) + ": ");
  }
  const Fix& fix = result.fix;
  if (fix.status != FixStatus::kOk) {
    py::object error = SightErrorTypes().noFix(std::string(FixStatusText(fix.status)), FixStatusName(fix.status),
                                               fix.crossingAngleDeg);
    PyErr_SetObject(SightErrorTypes().noFix.ptr(), error.ptr());
    throw py::error_already_set();
  }
  py::dict out;
  out["lat_deg"] = fix.position.latitudeDeg;
  out["lon_deg"] = fix.position.longitudeDeg;
  out["jd_ut"] = fix.fixJd;
  out["iterations"] = fix.iterations;
  out["last_step_nm"] = fix.lastStepNm;
  out["crossing_angle_deg"] = fix.crossingAngleDeg;
  out["sigma_arcmin"] = fix.sigmaArcmin ? py::object(py::float_(*fix.sigmaArcmin)) : py::none();
  out["ellipse"] = fix.ellipse ? py::object(EllipseRow(*fix.ellipse)) : py::none();
  out["unit_ellipse"] = EllipseRow(fix.unitEllipse);
  py::list rows;
  for (std::size_t k = 0; k < result.sights.size() && k < fix.residuals.size(); ++k) {
    py::dict row = SightRow(result.sights[k], sights[k].reading.limb);
    const SightResidual& residual = fix.residuals[k];
    row["residual_arcmin"] = residual.residualArcmin;
    row["zn_at_fix_deg"] = residual.azimuthDeg;
    row["lat_at_sight_deg"] = residual.positionAtSight.latitudeDeg;
    row["lon_at_sight_deg"] = residual.positionAtSight.longitudeDeg;
    rows.append(row);
  }
  out["sights"] = rows;
  return out;
}

// Registered after the Engine class, whose methods sight and fix become.
void RegisterSights(py::module_& m) {
  auto engine = py::reinterpret_borrow<py::class_<PyEngine>>(m.attr("Engine"));
  py::class_<PySight>(m, "SightInput")
      .def(py::init([](const PyTarget& target, double jdUt, double hs, double ie, double heightOfEye,
                       double temperature, double pressure, const std::string& limb) {
             LimbOf(limb);
             return PySight{target, jdUt, hs, ie, heightOfEye, temperature, pressure, limb};
           }),
           py::arg("target"), py::arg("jd_ut"), py::arg("hs_deg"), py::arg("ie_arcmin") = 0.0,
           py::arg("height_of_eye_m") = 0.0, py::arg("temperature_c") = kStandardTemperatureC,
           py::arg("pressure_hpa") = kStandardPressureHpa, py::arg("limb") = "lower");
  engine.def("sight", &SightOfEngine);
  engine.def("fix", &FixOfEngine);
  m.def("register_sight_errors", [](py::object sight, py::object noFix) {
    SightErrorTypes() = {std::move(sight), std::move(noFix)};
  });
}

// ----------------------------------------------------------------- the horizon, rise, set and twilight

struct HorizonRow {
  double jdUt, jdTdt, raHours, decDeg, distanceAu, hourAngleHours, altitudeDeg, refractionDeg, apparentAltitudeDeg,
      azimuthDeg, airMass, parallacticAngleDeg;
};

py::dtype HorizonDtype() {
  py::list fields;
  for (const char* name : {"jd_ut", "jd_tdt", "ra_hours", "dec_deg", "distance_au", "hour_angle_hours", "altitude_deg",
                           "refraction_deg", "apparent_altitude_deg", "azimuth_deg", "air_mass",
                           "parallactic_angle_deg"}) {
    fields.append(py::make_tuple(name, "<f8"));
  }
  return py::dtype::from_args(fields);
}

py::object Horizons(PyEngine& self, const PyTarget& target,
                    const py::array_t<double, py::array::c_style | py::array::forcecast>& dates, double latitude,
                    double longitude, double temperature, double pressure) {
  const std::lock_guard<std::mutex> guard(self.lock());
  std::vector<py::ssize_t> shape(dates.shape(), dates.shape() + dates.ndim());
  py::array result(HorizonDtype(), shape);
  auto* rows = static_cast<HorizonRow*>(result.mutable_data());
  const double* jd = dates.data();
  const Atmosphere air{temperature, pressure};
  const Failure failure = ForEachDate(self, static_cast<std::size_t>(dates.size()), [&](Engine& engine, std::size_t k) {
    const Result<HorizonPlace> place = HorizonPlaceOf(engine, target.target, jd[k], latitude, longitude, air);
    const HorizonPlace& h = place.value;
    rows[k] = {h.jdUt,       h.jdTdt,         h.raHours,      h.decDeg,
               h.distanceAu, h.hourAngleHours, h.altitudeDeg,  h.refractionDeg,
               h.apparentAltitudeDeg, h.azimuthDeg, h.airMass, h.parallacticAngleDeg};
    return place.status;
  });
  if (failure.status != Status::kOk) RaiseStatus(failure.status, self.editions(), jd[failure.index]);
  return result;
}

py::tuple CrossingTuple(const CrossingEvent& e) {
  return py::make_tuple(e.jd, e.azimuthDeg, std::string(EventKindName(e.kind)));
}

py::tuple DayTuple(const DayEvents& d) {
  py::list morning;
  py::list evening;
  for (int k = 0; k < kTwilightKinds; ++k) {
    morning.append(CrossingTuple(d.morning[static_cast<std::size_t>(k)]));
    evening.append(CrossingTuple(d.evening[static_cast<std::size_t>(k)]));
  }
  return py::make_tuple(d.localMidnight, d.greenwichTransit,
                        py::make_tuple(d.transit.jd, d.transit.altitudeDeg, d.transit.apparentAltitudeDeg,
                                       d.transit.northOfZenith, std::string(EventKindName(d.transit.kind))),
                        CrossingTuple(d.rise), CrossingTuple(d.set), morning, evening);
}

// The events of local dates (places at UT + Delta T), or the lines of the
// rise and set table (its one number the TDT of the places and the UT of
// sidereal time, one line a Greenwich transit).
py::list RiseSetDays(PyEngine& self, const PyTarget& target, double date, double latitude, double longitude,
                     double zone, int days, bool table) {
  if (days < 0) throw py::value_error("days must not be negative");
  const Observer observer{latitude, longitude, zone};
  std::vector<DayEvents> found(static_cast<std::size_t>(days));
  Status status = Status::kOk;
  {
    const std::lock_guard<std::mutex> guard(self.lock());
    py::gil_scoped_release released;
    if (table) {
      RiseSetRun run(target.target, observer, TimeConvention::kOneNumber);
      status = run.StartTable(self.engine(), date);
      for (std::size_t k = 0; k < found.size() && status == Status::kOk; ++k) status = run.NextLine(self.engine(), found[k]);
    } else {
      status = EventsOfDates(self.engine(), target.target, observer, TimeConvention::kUt, date, found);
    }
  }
  if (status != Status::kOk) RaiseStatus(status, self.editions(), date);
  py::list out;
  for (const DayEvents& day : found) out.append(DayTuple(day));
  return out;
}

void RegisterEvents(py::module_& m) {
  auto engine = py::reinterpret_borrow<py::class_<PyEngine>>(m.attr("Engine"));
  engine.def("horizons", &Horizons);
  engine.def("rise_set_days", &RiseSetDays);
}

}  // namespace

}  // namespace astrotab

using namespace astrotab;

PYBIND11_MODULE(_astrotab, m) {
  m.doc() = "The compiled half of astrotab; use the astrotab package.";

  py::class_<Star>(m, "Star")
      .def(py::init([](double ra, double dec, double pmRa, double pmDec, double parallax, double rv, double magnitude) {
             return Star{ra, dec, pmRa, pmDec, parallax, rv, magnitude};
           }),
           py::arg("ra_hours"), py::arg("dec_deg"), py::arg("pm_ra") = 0.0, py::arg("pm_dec") = 0.0,
           py::arg("parallax") = 0.0, py::arg("rv") = 0.0, py::arg("magnitude") = 0.0)
      .def_readonly("ra_hours", &Star::raHours)
      .def_readonly("dec_deg", &Star::decDeg)
      .def_readonly("pm_ra", &Star::pmRaSecondsPerCentury)
      .def_readonly("pm_dec", &Star::pmDecArcsecPerCentury)
      .def_readonly("parallax", &Star::parallaxArcsec)
      .def_readonly("rv", &Star::radialVelocityKmS)
      .def_readonly("magnitude", &Star::magnitude)
      .def("__repr__", [](const Star& s) {
        return "Star(ra_hours=" + std::to_string(s.raHours) + ", dec_deg=" + std::to_string(s.decDeg) +
               ", pm_ra=" + std::to_string(s.pmRaSecondsPerCentury) + ", pm_dec=" +
               std::to_string(s.pmDecArcsecPerCentury) + ", parallax=" + std::to_string(s.parallaxArcsec) +
               ", rv=" + std::to_string(s.radialVelocityKmS) + ")";
      });

  py::class_<PyTarget>(m, "Target");
  m.def("target_of_name", &TargetOfName);
  m.def("target_of_number", &TargetOfNumber);
  m.def("target_of_star", [](const Star& star) { return PyTarget{star}; });

  py::class_<PyEngine>(m, "Engine")
      .def(py::init([](std::optional<int> year, std::optional<std::string> edition, const std::string& accuracy) {
             return std::make_unique<PyEngine>(EditionsOf(year, std::move(edition)), AccuracyOf(accuracy));
           }),
           py::arg("year") = py::none(), py::arg("edition") = py::none(), py::arg("accuracy") = "full")
      .def_property_readonly("accuracy",
                             [](PyEngine& self) { return self.engine().GetAccuracy() == Accuracy::kFull ? "full" : "reduced"; })
      .def_property_readonly("first_jd", [](PyEngine& self) { return self.editions().First(); })
      .def_property_readonly("last_jd", [](PyEngine& self) { return self.editions().Last(); })
      .def("place1", [](PyEngine& self, const PyTarget& target, double jd, const std::string& kind) {
        return Place1(self, target.target, jd, PlaceKindOf(kind));
      })
      .def("places", [](PyEngine& self, const PyTarget& target,
                        const py::array_t<double, py::array::c_style | py::array::forcecast>& jd,
                        const std::string& kind) { return Places(self, target.target, jd, PlaceKindOf(kind)); })
      .def("sidereal_times",
           [](PyEngine& self, const py::array_t<double, py::array::c_style | py::array::forcecast>& jd,
              const std::string& kind) { return SiderealTimes(self, jd, SiderealKindOf(kind)); })
      .def("physical", &PhysicalOf)
      .def("navigation",
           [](PyEngine& self, const std::vector<PyTarget>& targets, const std::vector<std::string>& names, double jdUt,
              double lat, double lon) {
             std::vector<std::pair<std::string, Target>> list;
             for (std::size_t k = 0; k < targets.size() && k < names.size(); ++k) list.emplace_back(names[k], targets[k].target);
             return NavigationOf(self, list, jdUt, lat, lon);
           })
      .def("navigation_list", [](PyEngine& self, double jdUt, double lat, double lon) {
        return NavigationOf(self, NavigationTargets(), jdUt, lat, lon);
      })
      .def("moon_phases", &MoonPhasesOf)
      .def("planet_events", &PlanetEventsOf)
      .def("elongations", &Elongations)
      .def("configuration", &ConfigurationAt)
      .def("daily_events", &DailyEventsOf)
      .def("delta_t", [](PyEngine& self, double jdUt) {
        const std::lock_guard<std::mutex> guard(self.lock());
        const DeltaTValue value = self.engine().DeltaT(jdUt);
        return value.seconds;
      });

  m.def("catalog_stars", &CatalogStars);
  m.def("jd_from_iso", &JulianDateOfText);
  m.def("iso_from_jd", &IsoOfJulianDate);
  m.def("register_errors", [](py::object outside, py::object unknown, py::object noPlace, py::object notConverged) {
    Errors() = {std::move(outside), std::move(unknown), std::move(noPlace), std::move(notConverged)};
  });

  RegisterSights(m);
  RegisterEvents(m);
}
