# Type stubs of the package astrotab (the signatures of __init__.py).
from typing import Iterable, NamedTuple, Union, overload

import numpy as np
import numpy.typing as npt

from ._astrotab import Star as Star

BODIES: tuple[str, ...]

class AstrotabError(Exception): ...

class OutsideWindowError(AstrotabError, ValueError):
    first_jd: float
    last_jd: float
    jd: float
    def __init__(self, message: str, first_jd: float, last_jd: float, jd: float) -> None: ...

class UnknownObjectError(AstrotabError, LookupError): ...
class NoPlaceError(AstrotabError, ValueError): ...
class NotConvergedError(AstrotabError, ArithmeticError): ...

class Place(NamedTuple):
    ra_hours: float
    dec_deg: float
    distance_au: float
    parallax_arcsec: float
    semidiameter_arcsec: float

class CatalogStar(NamedTuple):
    number: int
    names: tuple[bytes, bytes, bytes]
    star: Star

class MoonPhase(NamedTuple):
    phase: str
    jd_ut: float
    jd_tdt: float

class PlanetEvent(NamedTuple):
    body: str
    kind: str
    jd_ut: float
    jd_tdt: float
    elongation_deg: float

Target = Union[str, int, Star]

class Engine:
    def __init__(self, year: int | None = ..., edition: str | None = ..., accuracy: str = ...) -> None: ...
    @property
    def accuracy(self) -> str: ...
    @property
    def first_jd(self) -> float: ...
    @property
    def last_jd(self) -> float: ...
    @overload
    def place(self, target: Target, jd_tdt: float, kind: str = ...) -> Place: ...
    @overload
    def place(self, target: Target, jd_tdt: npt.ArrayLike, kind: str = ...) -> np.ndarray: ...
    @overload
    def sidereal_time(self, jd_ut: float, kind: str = ...) -> float: ...
    @overload
    def sidereal_time(self, jd_ut: npt.ArrayLike, kind: str = ...) -> np.ndarray: ...
    def physical(self, body: Target, jd_tdt: float) -> dict[str, float | None]: ...
    def navigation(self, targets: Union[str, Iterable[Target]], jd_ut: float, lat: float, lon: float) -> list[dict]: ...
    def moon_phases(self, jd_from: float, jd_to: float) -> list[MoonPhase]: ...
    def conjunctions(self, body: Target, jd_from: float, jd_to: float) -> list[PlanetEvent]: ...
    @overload
    def elongation(self, body: Target, jd_tdt: float) -> float: ...
    @overload
    def elongation(self, body: Target, jd_tdt: npt.ArrayLike) -> np.ndarray: ...
    def configuration(self, jd_tdt: float) -> list[dict[str, float | str | None]]: ...
    def daily_events(self, target: Target, first_date: float, days: int, lat: float, lon: float,
                     zone: float = ..., time: str = ...) -> list[dict]: ...
    def delta_t(self, jd_ut: float) -> float: ...
    def sight(self, target: Target, time: Union[float, str], hs: Union[float, str], lat: float, lon: float,
              ie: float = ..., height_of_eye: float = ..., temperature: float = ..., pressure: float = ...,
              limb: str = ...) -> SightReduction: ...
    @overload
    def horizon(self, target: Target, jd_ut: float, lat: float, lon: float, temperature: float = ...,
                pressure: float = ...) -> Horizon: ...
    @overload
    def horizon(self, target: Target, jd_ut: npt.ArrayLike, lat: float, lon: float, temperature: float = ...,
                pressure: float = ...) -> np.ndarray: ...
    def rise_set(self, target: Target, date: Union[float, str], lat: float, lon: float, zone: float = ...,
                 days: int = ..., convention: str = ...) -> list[RiseSet]: ...
    def twilight(self, date: Union[float, str], lat: float, lon: float, zone: float = ..., days: int = ...,
                 convention: str = ...) -> list[Twilight]: ...

def catalog(name_or_path: Union[str, int]) -> list[CatalogStar]: ...
def jd_from_iso(text: str) -> float: ...
def iso_from_jd(jd: float) -> str: ...
def delta_t(jd_ut: float) -> float: ...

# Sights and fixes.
class SightError(AstrotabError, ValueError): ...

class NoFixError(AstrotabError, ValueError):
    reason: str
    crossing_angle_deg: float
    def __init__(self, message: str, reason: str, crossing_angle_deg: float) -> None: ...

class SightReduction(NamedTuple):
    target: str
    kind: str
    jd_ut: float
    delta_t_s: float
    jd_tdt: float
    gha_deg: float
    dec_deg: float
    semidiameter_arcsec: float
    parallax_arcsec: float
    lat_deg: float
    lon_deg: float
    limb: str
    hs_deg: float
    index_correction_arcmin: float
    dip_arcmin: float
    ha_deg: float
    standard_refraction_arcmin: float
    atmosphere_factor: float
    refraction_arcmin: float
    semidiameter_arcmin: float
    parallax_in_altitude_arcmin: float
    oblateness_arcmin: float
    ho_deg: float
    hc_deg: float
    zn_deg: float
    intercept_nm: float
    sense: str

class ErrorEllipse(NamedTuple):
    semi_major_nm: float
    semi_minor_nm: float
    major_axis_deg: float

class FixSight(NamedTuple):
    sight: SightReduction
    residual_arcmin: float
    zn_at_fix_deg: float
    lat_at_sight_deg: float
    lon_at_sight_deg: float

class Fix(NamedTuple):
    lat_deg: float
    lon_deg: float
    jd_ut: float
    iterations: int
    last_step_nm: float
    crossing_angle_deg: float
    sigma_arcmin: float | None
    ellipse: ErrorEllipse | None
    unit_ellipse: ErrorEllipse
    sights: list[FixSight]

def fix(sights: Union[str, Iterable[Union[dict, tuple]]], lat: float, lon: float, course: float | None = ...,
        speed: float | None = ..., engine: Engine | None = ..., fix_time: Union[float, str, None] = ...,
        ie: float = ..., height_of_eye: float = ..., temperature: float = ..., pressure: float = ...,
        limb: str = ...) -> Fix: ...

# The horizon, rise, set and twilight.
class Horizon(NamedTuple):
    jd_ut: float
    jd_tdt: float
    ra_hours: float
    dec_deg: float
    distance_au: float
    hour_angle_hours: float
    altitude_deg: float
    refraction_deg: float
    apparent_altitude_deg: float
    azimuth_deg: float
    air_mass: float
    parallactic_angle_deg: float

class Crossing(NamedTuple):
    jd: float
    azimuth_deg: float
    kind: str

class Transit(NamedTuple):
    jd: float
    altitude_deg: float
    apparent_altitude_deg: float
    north_of_zenith: bool
    kind: str

class RiseSet(NamedTuple):
    local_midnight_jd: float
    greenwich_transit_jd: float
    transit: Transit
    rise: Crossing
    set: Crossing

class Twilight(NamedTuple):
    local_midnight_jd: float
    civil_morning: Crossing
    civil_evening: Crossing
    nautical_morning: Crossing
    nautical_evening: Crossing
    astronomical_morning: Crossing
    astronomical_evening: Crossing
