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

import math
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
