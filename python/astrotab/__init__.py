"""Astrotabulator from Python: the numbers of the program's tables.

Places of the Sun, the Moon, the planets and stars, sidereal time, the
physical ephemeris of the planets and the Moon, the navigation
quantities, the phases of the Moon, the planets' elongations, conjunctions
and oppositions and the daily configuration, from the Chebyshev tables of
the program's editions: the 1990 edition fitted to JPL DE200 (built in)
and an edition fitted to JPL DE405 for every year from 1961 to 2059, with
the IAU 1976 precession, the IAU 1980 nutation and the IAU 1982 sidereal
time.

    >>> import astrotab
    >>> engine = astrotab.Engine()
    >>> engine.place("MARS", 2447892.5)            # 1990 January 1, 0h TDT
    Place(ra_hours=16.53207605..., dec_deg=-21.9273376..., ...)

Dates are Julian dates; each function says on which time scale (TDT for
places, UT for sidereal time and navigation). Arrays of dates (numpy) give
structured arrays and are computed in C++ without the GIL.

Threads: an Engine may be used from one thread at a time (a second thread
waits for the first); separate engines may run in separate threads at once,
and give the same numbers as one engine would.
"""

from __future__ import annotations

import csv
import math
import os
import re
from typing import Iterable, NamedTuple, Sequence, Union

import numpy as np

from . import _astrotab

__all__ = [
    "Engine", "Star", "Place", "CatalogStar", "MoonPhase", "PlanetEvent", "catalog", "jd_from_iso", "iso_from_jd", "delta_t",
    "AstrotabError", "OutsideWindowError", "UnknownObjectError", "NoPlaceError", "NotConvergedError",
    "BODIES",
]

Star = _astrotab.Star
Star.__doc__ = """A star by its catalog values, J2000.0 (mean equator and equinox).

    Star(ra_hours, dec_deg, pm_ra=0, pm_dec=0, parallax=0, rv=0, magnitude=0)

ra_hours and dec_deg the position; pm_ra in seconds of time and pm_dec in
seconds of arc per Julian century; parallax in seconds of arc (0: none
measured, taken as very far); rv the radial velocity in km/s, positive
receding."""

#: The bodies of the tables, by number.
BODIES = ("Sun", "Mercury", "Venus", "Earth", "Mars", "Jupiter", "Saturn", "Uranus", "Neptune", "Pluto", "Moon")


class AstrotabError(Exception):
    """Something the engine could not answer."""


class OutsideWindowError(AstrotabError, ValueError):
    """A date (or the date the light left the body) lies outside the editions.

    Attributes: first_jd and last_jd, the first and last allowed dates (TDB
    Julian dates), and jd, the date asked for."""

    def __init__(self, message: str, first_jd: float, last_jd: float, jd: float):
        super().__init__(message)
        self.first_jd = first_jd
        self.last_jd = last_jd
        self.jd = jd


class UnknownObjectError(AstrotabError, LookupError):
    """No body or star of that name or number."""


class NoPlaceError(AstrotabError, ValueError):
    """The target has no such place: the Earth seen from the Earth, a star
    whose values give none, or a star asked for a physical ephemeris."""


class NotConvergedError(AstrotabError, ArithmeticError):
    """An iteration did not settle."""


_astrotab.register_errors(OutsideWindowError, UnknownObjectError, NoPlaceError, NotConvergedError)


class Place(NamedTuple):
    """A geocentric place."""

    ra_hours: float  #: right ascension, hours, [0, 24)
    dec_deg: float  #: declination, degrees
    distance_au: float  #: geometric distance at the instant (bodies; 0 for stars)
    parallax_arcsec: float  #: equatorial horizontal parallax (bodies; 0 for stars)
    semidiameter_arcsec: float  #: semidiameter (bodies; 0 for stars)


class CatalogStar(NamedTuple):
    """A star of a catalog file."""

    number: int  #: its catalog number
    names: tuple  #: its three names as bytes (code page 437), blanks stripped
    star: "Star"  #: its catalog values


class MoonPhase(NamedTuple):
    """A principal phase of the Moon."""

    phase: str  #: "new", "first_quarter", "full" or "last_quarter"
    jd_ut: float  #: the instant, Julian date, UT (the engine's Delta T)
    jd_tdt: float  #: the same instant, TDT


class PlanetEvent(NamedTuple):
    """A planet's conjunction with the Sun or its opposition."""

    body: str  #: the planet's name ("Venus")
    kind: str  #: "conjunction", "inferior_conjunction", "superior_conjunction" or "opposition"
    jd_ut: float  #: the instant, Julian date, UT (the engine's Delta T)
    jd_tdt: float  #: the same instant, TDT
    elongation_deg: float  #: the signed elongation then, degrees, negative east of the Sun


Target = Union[str, int, "Star"]


def _target(target: Target):
    if isinstance(target, str):
        return _astrotab.target_of_name(target)
    if isinstance(target, (bool, np.bool_)):
        raise UnknownObjectError("a target is a body name or number, a built-in star's name, or a Star")
    if isinstance(target, (int, np.integer)):
        return _astrotab.target_of_number(int(target))
    if isinstance(target, _astrotab.Star):
        return _astrotab.target_of_star(target)
    raise UnknownObjectError("a target is a body name or number, a built-in star's name, or a Star, not %r" % (target,))


def _is_scalar(value) -> bool:
    return np.ndim(value) == 0


class Engine:
    """An engine over the program's editions.

    Engine(year=None, edition=None, accuracy="full")

    year      None: every shipped edition, any date from 1960 December 15 to
              2060 January 19 (the 1990 edition inside its window, DE405
              editions elsewhere); a year 1961 .. 2059: that year's edition
              alone (1990: the built-in DE200 edition).
    edition   the path of an edition file, alone.
    accuracy  "full" (the default: the same call gives the same bits whatever
              was asked before) or "reduced" (about an arcsecond, as the
              program's navigation, rise and set, physical and configuration
              tables; it reuses matrices within a day, so its answers depend
              on what the engine was asked before).

    An Engine may be used from one thread at a time; separate engines may
    run in separate threads at once.
    """

    def __init__(self, year: int | None = None, edition: str | None = None, accuracy: str = "full"):
        self._engine = _astrotab.Engine(year, edition, accuracy)

    @property
    def accuracy(self) -> str:
        """"full" or "reduced"."""
        return self._engine.accuracy

    @property
    def first_jd(self) -> float:
        """The first date the editions serve (TDB Julian date)."""
        return self._engine.first_jd

    @property
    def last_jd(self) -> float:
        """The last date the editions serve (TDB Julian date)."""
        return self._engine.last_jd

    def place(self, target: Target, jd_tdt, kind: str = "apparent"):
        """The geocentric place of a body or a star.

        target  a body name ("Mars", "MOON") or number (0 Sun .. 10 Moon), a
                star of the built-in catalog by name ("SIRIUS", "ALP  CMA"),
                or a Star
        jd_tdt  Julian date, TDT: a number or an array of numbers
        kind    "apparent" (true equator and equinox of date: light time,
                deflection by the Sun, aberration, precession, nutation) or
                "astrometric" (mean equator and equinox of J2000.0: light time)

        Returns a Place for a number, or a structured numpy array of the same
        shape with the fields ra_hours, dec_deg, distance_au, parallax_arcsec
        and semidiameter_arcsec for an array. Raises OutsideWindowError,
        UnknownObjectError or NoPlaceError (the Earth; star values that give
        no finite place) instead of giving a number it does not have.
        """
        handle = _target(target)
        if _is_scalar(jd_tdt):
            return Place(*self._engine.place1(handle, float(jd_tdt), kind))
        return self._engine.places(handle, np.asarray(jd_tdt, dtype=np.float64), kind)

    def sidereal_time(self, jd_ut, kind: str = "apparent"):
        """Greenwich sidereal time, hours [0, 24).

        jd_ut  Julian date, UT: a number or an array
        kind   "apparent" (with the equation of the equinoxes, IAU 1980
               nutation) or "mean" (IAU 1982)

        A date that is not finite gives NaN.
        """
        times = self._engine.sidereal_times(np.asarray(jd_ut, dtype=np.float64), kind)
        return float(times) if _is_scalar(jd_ut) else times

    def physical(self, body: Target, jd_tdt: float) -> dict:
        """The physical ephemeris of a planet or the Moon at a date.

        body    Mercury .. Pluto or the Moon (name or number)
        jd_tdt  Julian date of dynamical time (the table's instant)

        Returns a dict: light_time_min, magnitude and surface_brightness
        (None for the Moon), equatorial_diameter_arcsec,
        polar_diameter_arcsec, illuminated_fraction (0 .. 1), phase_angle_deg,
        defect_arcsec, the sub-Earth and sub-solar longitudes and latitudes
        (degrees), and the distances (arcseconds, negative on the far side)
        and position angles (degrees) of the sub-solar point and the north
        pole on the disk.
        """
        return self._engine.physical(_target(body), float(jd_tdt))

    def navigation(self, targets: Union[str, Iterable[Target]], jd_ut: float, lat: float, lon: float) -> list:
        """The navigation quantities at one instant and assumed position.

        targets  "all" (the Sun, the Moon, Venus, Mars, Jupiter, Saturn and
                 the 57 navigational stars) or a list of targets
        jd_ut    Julian date, UT (the places are taken at UT + Delta T)
        lat, lon the assumed position, degrees, north and east positive

        Returns a list of dicts, one per target with a place: name, gha_deg,
        dec_deg, hc_deg (computed altitude), zn_deg (azimuth from north
        through east), and refraction_arcmin, semidiameter_arcmin,
        parallax_arcmin, total_arcmin (None below -0.5 degrees); last the
        GHA of Aries (name "ARIES", gha_deg).
        """
        if isinstance(targets, str):
            if targets.lower() != "all":
                raise ValueError("targets must be 'all' or a list of targets")
            return self._engine.navigation_list(float(jd_ut), float(lat), float(lon))
        targets = list(targets)
        names = [t if isinstance(t, str) else (BODIES[int(t)] if isinstance(t, (int, np.integer)) else "STAR")
                 for t in targets]
        return self._engine.navigation([_target(t) for t in targets], names, float(jd_ut), float(lat), float(lon))

    def moon_phases(self, jd_from: float, jd_to: float) -> list:
        """The principal phases of the Moon within an interval of UT.

        jd_from, jd_to  Julian dates, UT: the phases with jd_from <= jd_ut < jd_to

        Returns a list of MoonPhase(phase, jd_ut, jd_tdt) in time order: the
        instants at which the Moon's apparent geocentric ecliptic longitude
        of date less the Sun's is 0 (new), 90 (first quarter), 180 (full)
        and 270 degrees (last quarter), found by root finding on the
        engine's places to well under a second; UT by the engine's Delta T.
        Raises OutsideWindowError where the interval leaves the editions.
        """
        return [MoonPhase(*row) for row in self._engine.moon_phases(float(jd_from), float(jd_to))]

    def conjunctions(self, body: Target, jd_from: float, jd_to: float) -> list:
        """A planet's conjunctions with the Sun and its oppositions within an
        interval of UT.

        body            Mercury .. Pluto (name or number)
        jd_from, jd_to  Julian dates, UT: the events with jd_from <= jd_ut < jd_to

        Returns a list of PlanetEvent(body, kind, jd_ut, jd_tdt,
        elongation_deg) in time order. Conjunction and opposition are in
        ecliptic longitude: the planet's apparent geocentric longitude of
        date less the Sun's is 0 or 180 degrees; a conjunction of Mercury or
        Venus is "inferior_conjunction" when the planet is nearer than the
        Sun, else "superior_conjunction"; those of Mars .. Pluto are
        "conjunction" and "opposition". Raises UnknownObjectError for a body
        that is no planet, OutsideWindowError where the interval leaves the
        editions.
        """
        return [PlanetEvent(*row) for row in self._engine.planet_events(_target(body), float(jd_from), float(jd_to))]

    def elongation(self, body: Target, jd_tdt):
        """A body's signed elongation from the Sun, degrees: the angular
        distance between the two apparent places, negative when the body
        stands east of the Sun in right ascension (the daily configuration
        table's elongation).

        body    the Moon or a planet (name or number); the Sun gives 0
        jd_tdt  Julian date, TDT: a number or an array of numbers

        Returns a float for a number, an array of the same shape for an
        array. Raises OutsideWindowError, NoPlaceError (the Earth).
        """
        values = self._engine.elongations(_target(body), np.asarray(jd_tdt, dtype=np.float64))
        return float(values) if _is_scalar(jd_tdt) else values

    def configuration(self, jd_tdt: float) -> list:
        """The daily configuration at an instant: the Sun, the Moon and the
        planets Mercury .. Neptune as seen from the centre of the Earth,
        from the body farthest west of the Sun to the one farthest east.

        jd_tdt  Julian date, TDT

        Returns a list of dicts: name, ra_hours, dec_deg, distance_au
        (apparent place), elongation_deg (negative east of the Sun),
        hour_angle_difference_hours (the body's hour angle less the Sun's),
        side ("W", "E", "N" or "S" within 10 degrees of the Sun when it
        stands mainly north or south of it; "" for the Sun),
        moon_longitude_difference_deg (the Moon: the Sun's longitude less
        the Moon's, from the Moon's latitude, good to a few arcminutes),
        magnitude (None for the Sun and the Moon), diameter_arcsec and
        illuminated_fraction (None for the Sun). The table F8 shows the same
        figures at reduced accuracy (Engine(accuracy="reduced")).
        """
        return self._engine.configuration(float(jd_tdt))

    def daily_events(self, target: Target, first_date: float, days: int, lat: float, lon: float,
                     zone: float = 0.0, time: str = "ut") -> list:
        """The transit, rise, set and (the Sun) twilights of consecutive local dates.

        target      a body, a built-in star or a Star
        first_date  a Julian date inside the first local date (0 h to 24 h
                    zone time); the dates follow it
        days        how many dates, 1 .. 36525
        lat, lon    the place, degrees, north and east positive
        zone        zone time minus UT, hours; local dates begin at 0 h of it
        time        how the Julian dates are read and given: "ut" (UT; the
                    places at UT + Delta T) or "table" (the rise and set
                    table's: one number is the TDT of the places and the UT
                    of sidereal time)

        Returns a list with a dict per date: local_midnight (0 h zone time),
        transit (kind, jd, altitude_deg, apparent_altitude_deg with the
        refraction at 30 degrees and below, north_of_zenith), rise and set
        (kind, jd, azimuth_deg, count: 2 or more when the object grazes the
        horizon), and morning and evening, lists of the civil, nautical and
        astronomical twilight (kind, jd): the Sun's centre 6, 12, 18 degrees
        below the horizon. A rise or set is the upper limb on the horizon
        with 34' of refraction. kind is "occurs" (jd holds the instant),
        "always_up", "never_up", "all_night", "above_depression",
        "below_depression", "none_on_date", "not_converged" or
        "not_computed" (twilight of another target than the Sun); jd is None
        when there is no instant. The daylight chart's events are these at
        accuracy "reduced" with time "table", as the rise and set table
        gives them. Raises OutsideWindowError, UnknownObjectError,
        NoPlaceError (the Earth; a place that is not finite numbers).
        """
        return self._engine.daily_events(_target(target), float(first_date), int(days), float(lat), float(lon),
                                         float(zone), time)

    def delta_t(self, jd_ut: float) -> float:
        """Delta T = TT - UT, seconds, at a UT Julian date, as this engine uses it."""
        return self._engine.delta_t(float(jd_ut))


def catalog(name_or_path: Union[str, int]) -> list:
    """The stars of a catalog: "builtin" (or 1) for the built-in 200 stars,
    or the path of a catalog file (68-byte records, as F9 reads them).

    Returns a list of CatalogStar(number, names, star)."""
    rows = _astrotab.catalog_stars(str(name_or_path))
    return [CatalogStar(row["number"], row["names"], row["star"]) for row in rows]


def jd_from_iso(text: str) -> float:
    """The Julian date of a date written as "2027-03-15", "2027-03-15 18:30",
    "2027-03-15T18:30:00+05:30" (a zone is taken off: the result is UT when
    the zone is given) or "now" (the current UTC instant); a Julian date or
    a packed date yymmdd.hhmmss as the program reads them."""
    return _astrotab.jd_from_iso(text)


def iso_from_jd(jd: float) -> str:
    """A Julian date as "YYYY-MM-DDTHH:MM:SS.sss" (the same time scale)."""
    return _astrotab.iso_from_jd(float(jd))


def delta_t(jd_ut: float) -> float:
    """Delta T = TT - UT, seconds, at a UT Julian date: 57.1 s inside the
    1990 window (the built-in edition's value), elsewhere the observed value
    interpolated at the instant, extrapolated after the last measurement."""
    return Engine().delta_t(jd_ut)


# ----------------------------------------------------------------- sights and fixes
# The sextant sight reduced to its intercept and the fix from several sights
# (Engine.sight is attached to the class at the end of this block).

__all__ += ["SightReduction", "FixSight", "Fix", "ErrorEllipse", "fix", "SightError", "NoFixError"]


class SightError(AstrotabError, ValueError):
    """A sextant reading that cannot be reduced: Hs outside 0 .. 90 degrees,
    an index error, height of eye, temperature or pressure out of range, an
    unusable position, or a sight whose apparent altitude lies below the
    horizon."""


class NoFixError(AstrotabError, ValueError):
    """Lines of position that give no fix.

    Attributes: reason ("lines_nearly_parallel", "too_few_sights",
    "run_too_long", "too_near_pole", "not_converged", "invalid_input") and
    crossing_angle_deg, the effective crossing angle of the lines (degrees;
    a fix needs 15 or more)."""

    def __init__(self, message: str, reason: str, crossing_angle_deg: float):
        super().__init__(message + " (crossing angle %.1f degrees)" % crossing_angle_deg
                         if reason == "lines_nearly_parallel" else message)
        self.reason = reason
        self.crossing_angle_deg = crossing_angle_deg


_astrotab.register_sight_errors(SightError, NoFixError)


class SightReduction(NamedTuple):
    """A sight reduced at an assumed position: every correction from Hs to
    Ho with the sign in which it is added (arcminutes), Hc, Zn and the
    intercept."""

    target: str  #: the target as given (a name, or the body's name, or "STAR")
    kind: str  #: "star", "planet", "sun" or "moon"
    jd_ut: float  #: the sight's instant, UT
    delta_t_s: float  #: Delta T at the instant, seconds
    jd_tdt: float  #: the instant of the place, UT + Delta T
    gha_deg: float  #: Greenwich hour angle of the apparent place
    dec_deg: float  #: declination of the apparent place
    semidiameter_arcsec: float  #: geocentric semidiameter (0 for a star)
    parallax_arcsec: float  #: equatorial horizontal parallax (0 for a star)
    lat_deg: float  #: the assumed position Hc was computed for
    lon_deg: float
    limb: str  #: "lower", "upper" or "center" (stars and planets: "center")
    hs_deg: float  #: the sextant altitude as read
    index_correction_arcmin: float  #: -IE
    dip_arcmin: float  #: -1.76' sqrt(height of eye in metres)
    ha_deg: float  #: apparent altitude Hs + IC + dip
    standard_refraction_arcmin: float  #: -Bennett's refraction at 10 C, 1010 hPa
    atmosphere_factor: float  #: (P / 1010) (283 / (273 + T))
    refraction_arcmin: float  #: the standard refraction times the factor
    semidiameter_arcmin: float  #: +SD lower limb, -SD upper, 0 centre
    parallax_in_altitude_arcmin: float  #: HP cos h and the oblateness term
    oblateness_arcmin: float  #: the oblateness part of the parallax
    ho_deg: float  #: observed altitude
    hc_deg: float  #: computed altitude at the assumed position
    zn_deg: float  #: azimuth from north through east
    intercept_nm: float  #: Ho - Hc, nautical miles (minutes of arc): + towards the body
    sense: str  #: "toward" (Ho >= Hc) or "away"


class ErrorEllipse(NamedTuple):
    """The one-standard-deviation ellipse of a fix, nautical miles."""

    semi_major_nm: float
    semi_minor_nm: float
    major_axis_deg: float  #: direction of the major axis from north through east, [0, 180)


class FixSight(NamedTuple):
    """One sight of a fix: its reduction at the dead-reckoning position of
    its instant and its line at the fix."""

    sight: SightReduction
    residual_arcmin: float  #: Ho - Hc at the fix (carried by the run): + towards the body
    zn_at_fix_deg: float  #: azimuth at the fix
    lat_at_sight_deg: float  #: where the run puts the ship at the sight's instant
    lon_at_sight_deg: float


class Fix(NamedTuple):
    """A least-squares fix from two or more lines of position."""

    lat_deg: float  #: the fix at its instant
    lon_deg: float
    jd_ut: float  #: the fix's instant (the last sight's unless given)
    iterations: int
    last_step_nm: float  #: the last move of the iteration (below 0.01')
    crossing_angle_deg: float  #: effective crossing angle of the lines
    sigma_arcmin: Union[float, None]  #: standard error of one sight from the residuals (three sights or more)
    ellipse: Union[ErrorEllipse, None]  #: the ellipse of sigma (three sights or more)
    unit_ellipse: ErrorEllipse  #: the ellipse of a 1' error of every sight: the geometry alone
    sights: list  #: FixSight per sight, in the order given


_ANGLE_SEPARATORS = re.compile("[ \t:'\"\u00b0]+")
_ANGLE_PART = re.compile(r"^\d+(\.\d*)?$|^\.\d+$")


def _degrees(value, what: str) -> float:
    """An angle as a number of degrees or as text, as the command line reads
    it: "34 12.4", "34°12.4'", "34:12.4", "34 12 24", "34.2" (no sign; only
    the last part may have a fraction; minutes and seconds below 60)."""
    if not isinstance(value, str):
        return float(value)
    parts = [p for p in _ANGLE_SEPARATORS.split(value.strip()) if p]
    shape = "%s: '%s' is no angle (degrees, or degrees and minutes: \"34 12.4\")" % (what, value)
    if not 1 <= len(parts) <= 3 or not all(_ANGLE_PART.match(p) for p in parts):
        raise ValueError(shape)
    if any("." in p for p in parts[:-1]):
        raise ValueError(shape + ": only the last part may have a fraction")
    numbers = [float(p) for p in parts]
    if any(n >= 60.0 for n in numbers[1:]):
        raise ValueError(shape + ": minutes and seconds below 60")
    return sum(n / 60.0 ** k for k, n in enumerate(numbers))


def _jd_ut(time) -> float:
    return _astrotab.jd_from_iso(time) if isinstance(time, str) else float(time)


def _name_of(target) -> str:
    if isinstance(target, str):
        return target
    if isinstance(target, (int, np.integer)) and not isinstance(target, (bool, np.bool_)) and 0 <= int(target) < len(BODIES):
        return BODIES[int(target)]
    return "STAR"


def _sight_input(target, time, hs, ie, height_of_eye, temperature, pressure, limb):
    return _astrotab.SightInput(_target(target), _jd_ut(time), _degrees(hs, "hs"), float(ie), float(height_of_eye),
                                float(temperature), float(pressure), str(limb).lower())


def _sight_reduction(target, row) -> SightReduction:
    return SightReduction(target=_name_of(target), **{k: row[k] for k in SightReduction._fields if k != "target"})


def _engine_sight(self, target: Target, time, hs, lat: float, lon: float, ie: float = 0.0,
                  height_of_eye: float = 0.0, temperature: float = 10.0, pressure: float = 1010.0,
                  limb: str = "lower") -> SightReduction:
    """A sextant sight reduced to its intercept at an assumed position.

    target         a body name or number or a star (as for place); the Earth
                   has no sight
    time           the watch time: a Julian date (UT) or an ISO 8601 text
                   ("2027-03-15T18:42:10Z"; a zone is taken off)
    hs             the sextant altitude: degrees, or "34 12.4" (degrees and
                   minutes)
    lat, lon       the assumed position, degrees, north and east positive
    ie             index error, arcminutes: + on the arc (reads too high),
                   - off the arc
    height_of_eye  metres above the sea
    temperature    degrees Celsius; pressure hPa (the refraction's factor)
    limb           "lower", "upper" or "center" (the Sun and the Moon)

    The place is the apparent place at UT + Delta T; the GHA comes from the
    apparent sidereal time at UT. Hs -> Ho: the index correction -IE, the dip
    1.76' sqrt(h), Bennett's refraction times (P / 1010) (283 / (273 + T)),
    the semidiameter (the Moon's augmented), the parallax in altitude HP cos h
    with the Earth's oblateness. Returns a SightReduction. Raises SightError
    for a reading that cannot be reduced, OutsideWindowError,
    UnknownObjectError or NoPlaceError as place does.
    """
    given = _sight_input(target, time, hs, ie, height_of_eye, temperature, pressure, limb)
    return _sight_reduction(target, self._engine.sight(given, float(lat), float(lon)))


Engine.sight = _engine_sight

_SIGHT_COLUMNS = ("body", "time", "hs", "ie", "height_of_eye", "temperature", "pressure", "limb")


def _sights_of_csv(path) -> list:
    """The rows of a sights file: a header naming the columns body, time,
    hs and any of ie, height_of_eye, temperature, pressure, limb; lines
    starting with # and empty lines are skipped; an empty cell takes the
    default."""
    with open(path, newline="", encoding="utf-8-sig") as f:
        lines = [line for line in f if line.strip() and not line.lstrip().startswith("#")]
    reader = csv.reader(lines)
    rows = list(reader)
    if not rows:
        raise ValueError("%s: no header line" % path)
    header = [re.sub("[ -]", "_", name.strip().lower()) for name in rows[0]]
    for name in header:
        if name not in _SIGHT_COLUMNS:
            raise ValueError("%s: unknown column '%s' (the columns are %s)" % (path, name, ", ".join(_SIGHT_COLUMNS)))
    for name in ("body", "time", "hs"):
        if name not in header:
            raise ValueError("%s: the column '%s' is missing" % (path, name))
    sights = []
    for number, row in enumerate(rows[1:], start=2):
        if len(row) > len(header):
            raise ValueError("%s: line %d has more cells than the header" % (path, number))
        cells = {name: cell.strip() for name, cell in zip(header, row)}
        sights.append({name: cell for name, cell in cells.items() if cell != ""})
    return sights


def fix(sights, lat: float, lon: float, course: float | None = None, speed: float | None = None,
        engine: Engine | None = None, fix_time=None, ie: float = 0.0, height_of_eye: float = 0.0,
        temperature: float = 10.0, pressure: float = 1010.0, limb: str = "lower") -> Fix:
    """The least-squares fix from two or more sextant sights.

    sights         the path of a CSV file (columns body, time, hs and any of
                   ie, height_of_eye, temperature, pressure, limb, as
                   `astrotab fix` reads it), or a list of dicts with those
                   keys ("target" may stand for "body"), or of tuples
                   (body, time, hs)
    lat, lon       the assumed or dead-reckoning position at the fix's
                   instant, degrees
    course, speed  for a running fix: the true course (degrees) and the speed
                   (knots) over the ground; every line is advanced to the
                   fix's instant by the run
    engine         an Engine (default: every shipped edition, full accuracy)
    fix_time       the fix's instant (Julian date UT or ISO text); default
                   the latest sight's
    ie .. limb     what a sight leaves out (see Engine.sight)

    Each sight is reduced at the dead-reckoning position of its instant; the
    fix is iterated from lat, lon until it moves less than 0.01'. Returns a
    Fix. Raises NoFixError (lines too nearly parallel: with the crossing
    angle), SightError or OutsideWindowError for a sight (its number in the
    message), ValueError for a malformed sights file.
    """
    if isinstance(sights, (str, os.PathLike)):
        sights = _sights_of_csv(sights)
    engine = engine if engine is not None else Engine()
    defaults = {"ie": ie, "height_of_eye": height_of_eye, "temperature": temperature, "pressure": pressure,
                "limb": limb}
    targets, inputs = [], []
    for number, sight in enumerate(sights, start=1):
        if isinstance(sight, dict):
            values = dict(defaults, **{k: v for k, v in sight.items() if k != "target"})
            if "target" in sight:
                values["body"] = sight["target"]
            missing = [k for k in ("body", "time", "hs") if k not in values]
            if missing:
                raise ValueError("sight %d: no %s" % (number, ", ".join(missing)))
        else:
            body, time, hs = sight
            values = dict(defaults, body=body, time=time, hs=hs)
        try:
            inputs.append(_sight_input(values["body"], values["time"], values["hs"], values["ie"],
                                       values["height_of_eye"], values["temperature"], values["pressure"],
                                       values["limb"]))
        except (ValueError, UnknownObjectError) as error:
            raise type(error)("sight %d: %s" % (number, error)) from None
        targets.append(values["body"])
    when = None if fix_time is None else _jd_ut(fix_time)
    result = engine._engine.fix(inputs, float(lat), float(lon), None if course is None else float(course),
                                None if speed is None else float(speed), when)
    rows = [FixSight(_sight_reduction(target, row), row["residual_arcmin"], row["zn_at_fix_deg"],
                     row["lat_at_sight_deg"], row["lon_at_sight_deg"]) for target, row in zip(targets, result["sights"])]
    ellipse = ErrorEllipse(**result["ellipse"]) if result["ellipse"] is not None else None
    return Fix(result["lat_deg"], result["lon_deg"], result["jd_ut"], result["iterations"], result["last_step_nm"],
               result["crossing_angle_deg"], result["sigma_arcmin"], ellipse, ErrorEllipse(**result["unit_ellipse"]),
               rows)


# ----------------------------------------------------------------- the horizon, rise, set and twilight

__all__ += ["Horizon", "Crossing", "Transit", "RiseSet", "Twilight"]


class Horizon(NamedTuple):
    """A target on the observer's sky (Engine.horizon)."""
    jd_ut: float
    jd_tdt: float                #: jd_ut + Delta T: the instant of the place
    ra_hours: float              #: topocentric apparent right ascension, [0, 24)
    dec_deg: float               #: topocentric apparent declination
    distance_au: float           #: from the observer (0 for a star)
    hour_angle_hours: float      #: local hour angle, west of the meridian, [-12, 12)
    altitude_deg: float          #: true (airless) altitude
    refraction_deg: float        #: the lift by the air (0 below -1 degree)
    apparent_altitude_deg: float  #: altitude_deg + refraction_deg
    azimuth_deg: float           #: from north through east, [0, 360)
    air_mass: float              #: Pickering's, at the apparent altitude; NaN below the horizon
    parallactic_angle_deg: float  #: (-180, 180], positive west of the meridian


class Crossing(NamedTuple):
    """A rise, a set or a twilight: its instant (UT Julian date; NaN when it
    does not happen), azimuth (degrees from north through east) and kind:
    "occurs", "always_up", "never_up", "all_night" (twilight: the Sun does
    not go down to the depression), "above_depression", "below_depression",
    "none_on_date" (the Moon skips a date a month), "not_converged"."""
    jd: float
    azimuth_deg: float
    kind: str


class Transit(NamedTuple):
    """The upper transit: instant (UT Julian date), altitude seen from the
    observer without the air and with the refraction the table adds at 30
    degrees and below, whether the object culminates north of the zenith,
    and its kind ("occurs", "none_on_date", "not_converged")."""
    jd: float
    altitude_deg: float
    apparent_altitude_deg: float
    north_of_zenith: bool
    kind: str


class RiseSet(NamedTuple):
    """One date (or one line of the rise and set table)."""
    local_midnight_jd: float    #: 0 h zone time of the date, as a UT Julian date
    greenwich_transit_jd: float  #: the transit at Greenwich the line belongs to
    transit: Transit
    rise: Crossing
    set: Crossing


class Twilight(NamedTuple):
    """The Sun's twilights of one date: each a Crossing of -6, -12 or -18
    degrees, in the morning coming up, in the evening going down."""
    local_midnight_jd: float
    civil_morning: Crossing
    civil_evening: Crossing
    nautical_morning: Crossing
    nautical_evening: Crossing
    astronomical_morning: Crossing
    astronomical_evening: Crossing


def _local_date(date, zone: float, table: bool) -> float:
    """The number the rise and set search takes for a date: a date text
    ("2027-06-21") is that date of the zone; a number is a UT Julian date
    (table: the table's own number)."""
    if isinstance(date, str):
        midnight = jd_from_iso(date.strip()[:10])  # 0 h of the date, as written
        return midnight if table else midnight - zone / 24.0 + 0.5  # noon of the zone's date, UT
    return float(date)


def _days(self, target, date, lat, lon, zone, days, convention):
    if convention not in ("ut", "table"):
        raise ValueError("convention must be 'ut' or 'table', not %r" % (convention,))
    table = convention == "table"
    return self._engine.rise_set_days(_target(target), _local_date(date, zone, table), float(lat), float(lon),
                                      float(zone), int(days), table)


def _engine_horizon(self, target: Target, jd_ut, lat: float, lon: float, temperature: float = 10.0,
                    pressure: float = 1010.0):
    """Where a body or star stands on the observer's sky.

    target       a body or star, as for place()
    jd_ut        Julian date, UT: a number or an array (the place is taken at
                 UT + Delta T of the instant)
    lat, lon     the observer at sea level on the IAU 1976 ellipsoid: geodetic
                 latitude and longitude, degrees, north and east positive
    temperature  degrees Celsius, and pressure, hPa, of the air for the
                 refraction (Bennett's formula with the usual factor
                 (P / 1010) (283 / (273 + T)); pressure 0: no air)

    Returns a Horizon for a number, a structured array with its fields for
    an array: the topocentric apparent place, hour angle, true and apparent
    altitude, azimuth, air mass and parallactic angle.
    """
    result = self._engine.horizons(_target(target), np.asarray(jd_ut, dtype=np.float64), float(lat), float(lon),
                                   float(temperature), float(pressure))
    return Horizon(*result.item()) if _is_scalar(jd_ut) else result


def _engine_rise_set(self, target: Target, date, lat: float, lon: float, zone: float = 0.0, days: int = 1,
                     convention: str = "ut") -> list:
    """Rise, upper transit and set of a body or star, date by date.

    target      a body or star, as for place()
    date        the first date: a date text "YYYY-MM-DD" (a date of the
                zone) or a UT Julian date (the date of the zone it falls in)
    lat, lon    the observer, degrees, north and east positive
    zone        zone time minus UT, hours (-6: 6 hours behind Greenwich)
    days        how many consecutive dates
    convention  "ut" (the default): the events of each local date from 0 h to
                24 h zone time, the places at UT + Delta T; "table": the lines
                of the program's rise and set table (one line a Greenwich
                transit from the date as written, its one number the TDT of
                the places and the UT of sidereal time), the numbers of
                `astrotab riseset` and of F6 with an engine of reduced
                accuracy.

    Every instant is a UT Julian date (NaN for an event that does not
    happen; its kind says why). Rise and set are the upper limb on the
    apparent horizon (hp - sd - 34'), a star's centre at -34'; each event is
    the crossing itself, iterated to under a second.

    Returns a list of RiseSet(local_midnight_jd, greenwich_transit_jd,
    transit, rise, set). Raises OutsideWindowError past the editions.
    """
    out = []
    for midnight, greenwich, transit, rise, set_, _, _ in _days(self, target, date, lat, lon, zone, days, convention):
        out.append(RiseSet(midnight, greenwich, Transit(*transit), Crossing(*rise), Crossing(*set_)))
    return out


def _engine_twilight(self, date, lat: float, lon: float, zone: float = 0.0, days: int = 1,
                     convention: str = "ut") -> list:
    """Civil, nautical and astronomical twilight, date by date: the instants
    the Sun's centre comes up to (morning) and goes down to (evening) 6, 12
    and 18 degrees below the horizon. Arguments as rise_set (without the
    target). Returns a list of Twilight."""
    out = []
    for midnight, _, _, _, _, morning, evening in _days(self, "Sun", date, lat, lon, zone, days, convention):
        out.append(Twilight(midnight, Crossing(*morning[0]), Crossing(*evening[0]), Crossing(*morning[1]),
                            Crossing(*evening[1]), Crossing(*morning[2]), Crossing(*evening[2])))
    return out


Engine.horizon = _engine_horizon
Engine.rise_set = _engine_rise_set
Engine.twilight = _engine_twilight
