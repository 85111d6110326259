"""The Python module against independent references (ERFA on the raw JPL
ephemerides, the fixtures the project's reference tools wrote), arrays
against loops of scalars, threads against one thread, and its errors."""

import csv
import math
import os
import threading

import numpy as np
import pytest

import astrotab

SOURCE = os.environ.get("ASTRO_SOURCE_DIR", os.path.join(os.path.dirname(__file__), "..", ".."))


def reference_rows(relative_path):
    """The rows of a reference fixture: comment lines (#) skipped, the first
    other line names the columns."""
    with open(os.path.join(SOURCE, relative_path), newline="") as f:
        lines = [line for line in f if not line.startswith("#")]
    return list(csv.DictReader(lines))


def ra_difference_arcsec(ra1, ra2, dec):
    d = (ra1 - ra2 + 12.0) % 24.0 - 12.0
    return abs(d) * 54000.0 * math.cos(math.radians(dec))


@pytest.fixture(scope="module")
def engine():
    return astrotab.Engine()


# ----------------------------------------------------------------- references

def test_places_of_1990_agree_with_erfa_on_de200(engine):
    # tests/ephemeris/data/erfa_body_places.csv: tools/erfa_reference.py, ERFA
    # on raw DE200; the engine's full-accuracy tables agree within 0.002".
    rows = reference_rows("tests/ephemeris/data/erfa_body_places.csv")
    assert len(rows) > 300
    for row in rows[::7]:
        body, jd = int(row["body"]), float(row["jd_tdt"])
        apparent = engine.place(body, jd)
        astrometric = engine.place(body, jd, kind="astrometric")
        dec = float(row["apparent_dec"])
        assert ra_difference_arcsec(apparent.ra_hours, float(row["apparent_ra"]), dec) < 0.002
        assert abs(apparent.dec_deg - dec) * 3600.0 < 0.002
        assert ra_difference_arcsec(astrometric.ra_hours, float(row["astrometric_ra"]), dec) < 0.002
        assert abs(apparent.distance_au - float(row["distance"])) < 2e-9


def test_places_of_every_year_agree_with_erfa_on_de405(engine):
    # tests/e2e/data/editions_july_reference.csv: tools/edition_reference.py,
    # ERFA on raw DE405, the Sun and the Moon on July 1 of 1961 .. 2059.
    # Inside its window the 1990 edition (DE200) serves; its own DE405
    # edition is compared there, and the 1990 edition with the rows of 1990
    # on raw DE200 (sun_july_de200, moon_july_de200).
    de405_1990 = astrotab.Engine(edition=os.path.join(SOURCE, "data", "editions", "edition-1990.ate"))
    rows = reference_rows("tests/e2e/data/editions_july_reference.csv")
    assert len(rows) == 2 * 99 + 2
    for row in rows:
        body = "Sun" if row["session"].startswith("sun") else "Moon"
        jd = float(row["jd"])
        in_1990 = 2447875.5 <= jd <= 2448275.5 and not row["session"].endswith("_de200")
        place = (de405_1990 if in_1990 else engine).place(body, jd)
        dec = float(row["b"])
        assert ra_difference_arcsec(place.ra_hours, float(row["a"]), dec) < 0.002, row
        assert abs(place.dec_deg - dec) * 3600.0 < 0.002, row
        assert abs(place.distance_au - float(row["c"])) < 1e-8, row


def test_physical_ephemeris_agrees_with_erfa():
    # tests/physical/data/physical_reference.csv: tools/physical_reference.py
    # (ERFA on raw DE200), at the reduced accuracy the F4 table uses.
    engine = astrotab.Engine(accuracy="reduced")
    for row in reference_rows("tests/physical/data/physical_reference.csv")[::9]:
        data = engine.physical(int(row["body"]), float(row["jd"]))
        assert abs(data["light_time_min"] - float(row["light_time"])) < 1e-4
        assert abs(data["phase_angle_deg"] - float(row["phase"])) < 1e-3
        assert abs(data["illuminated_fraction"] - float(row["fraction"])) < 1e-5
        assert abs(data["equatorial_diameter_arcsec"] - float(row["diameter"])) < 0.01


def test_navigation_agrees_with_erfa():
    # tests/navigation/data/navigation_reference.csv (tools/navigation_reference.py):
    # GHA, Dec and Hc within 2" at the reduced accuracy of the F7 table.
    engine = astrotab.Engine(accuracy="reduced")
    rows = reference_rows("tests/navigation/data/navigation_reference.csv")
    instants = {"sun_noon": (2447892.5 + 0.75, 40.0, -90.0), "south": (2448057.5 + 0.5, -33.9, 151.2)}
    for session, (jd_ut, lat, lon) in instants.items():
        computed = {row["name"]: row for row in engine.navigation("all", jd_ut, lat, lon)}
        compared = 0
        for row in rows:
            if row["session"] != session or row["name"] not in computed or row["name"] == "ARIES":
                continue
            mine = computed[row["name"]]
            gha_difference = (mine["gha_deg"] - float(row["gha"]) + 180.0) % 360.0 - 180.0
            assert abs(gha_difference) * 3600.0 < 2.0, row["name"]
            assert abs(mine["dec_deg"] - float(row["dec"])) * 3600.0 < 2.0, row["name"]
            assert abs(mine["hc_deg"] - float(row["hc"])) * 3600.0 < 2.0, row["name"]
            compared += 1
        assert compared > 20, session


def test_sidereal_time_at_j2000():
    # GMST at 2000 January 1, 12h UT1 is 18.697374558 h (the IAU 1982
    # expression's constant term, 67310.54841 s); GAST adds the equation of
    # the equinoxes, under 1.2 s.
    engine = astrotab.Engine()
    assert engine.sidereal_time(2451545.0, kind="mean") == pytest.approx(18.697374558, abs=1e-9)
    assert abs(engine.sidereal_time(2451545.0) - 18.697374558) * 3600.0 < 1.2


# ----------------------------------------------------------------- arrays and scalars

def test_an_array_gives_the_numbers_of_a_loop_of_scalars(engine):
    dates = np.linspace(2461041.5, 2461771.5, 2000)  # 2026 January 1 .. 2027 December 31
    for target in ("Mars", "Moon", "SIRIUS", astrotab.Star(17.9, 4.7, -5.3, 1036.2, 0.547, -110.1)):
        places = engine.place(target, dates)
        assert places.shape == dates.shape
        for k in range(0, len(dates), 97):
            one = engine.place(target, dates[k])
            assert tuple(places[k]) == tuple(one)  # to the bit
    times = engine.sidereal_time(dates[:50])
    assert [engine.sidereal_time(d) for d in dates[:50]] == list(times)


def test_arrays_keep_their_shape(engine):
    dates = np.full((3, 4), 2447892.5) + np.arange(12).reshape(3, 4)
    places = engine.place("Venus", dates)
    assert places.shape == (3, 4)
    assert places["ra_hours"][2, 3] == engine.place("Venus", dates[2, 3]).ra_hours


def test_four_threads_with_four_engines_give_the_numbers_of_one():
    dates = np.linspace(2461041.5, 2461771.5, 20000)
    expected = {body: astrotab.Engine().place(body, dates) for body in ("Mars", "Moon", "Jupiter", "Sun")}
    results = {}

    def work(body):
        results[body] = astrotab.Engine().place(body, dates)

    threads = [threading.Thread(target=work, args=(body,)) for body in expected]
    for thread in threads:
        thread.start()
    for thread in threads:
        thread.join()
    for body in expected:
        assert np.array_equal(results[body], expected[body])


# ----------------------------------------------------------------- errors

def test_a_date_outside_the_editions_raises_with_the_allowed_dates(engine):
    with pytest.raises(astrotab.OutsideWindowError) as raised:
        engine.place("Mars", 2400000.5)
    assert raised.value.first_jd == pytest.approx(2437283.5)  # 1960 December 15
    assert raised.value.last_jd == pytest.approx(2473477.5)  # 2060 January 19
    assert raised.value.jd == 2400000.5
    with pytest.raises(astrotab.OutsideWindowError):
        engine.place("Mars", np.array([2447892.5, 2500000.5]))
    with pytest.raises(astrotab.OutsideWindowError):
        engine.place("Mars", float("nan"))
    one_year = astrotab.Engine(year=2027)
    with pytest.raises(astrotab.OutsideWindowError):
        one_year.place("Sun", 2447892.5)


@pytest.mark.parametrize("target", ["XYZZY", 11, -1, 3.5, None, True])
def test_an_unknown_target_raises(engine, target):
    with pytest.raises(astrotab.UnknownObjectError):
        engine.place(target, 2447892.5)


def test_no_place_raises(engine):
    with pytest.raises(astrotab.NoPlaceError):
        engine.place("Earth", 2447892.5)
    with pytest.raises(astrotab.NoPlaceError):
        engine.place(astrotab.Star(float("nan"), 0.0), 2447892.5)
    with pytest.raises(astrotab.NoPlaceError):
        engine.physical("Sun", 2447892.5)


@pytest.mark.parametrize("arguments", [{"year": 1900}, {"year": 2027, "edition": "x.ate"}, {"accuracy": "best"},
                                       {"edition": "/nonexistent.ate"}])
def test_bad_engines_are_refused(arguments):
    with pytest.raises(ValueError):
        astrotab.Engine(**arguments)


def test_bad_kinds_are_refused(engine):
    with pytest.raises(ValueError):
        engine.place("Mars", 2447892.5, kind="heliocentric")
    with pytest.raises(ValueError):
        engine.sidereal_time(2447892.5, kind="local")


# ----------------------------------------------------------------- catalogs and time

def test_the_built_in_catalog():
    stars = astrotab.catalog("builtin")
    assert len(stars) == 200
    sirius = stars[17]
    assert sirius.names == (b"ALP  CMA", b"SIRIUS", b"-16 1591")
    # FK5 J2000.0 (catalogue IV/22): 6h 45m 8.871s, -16 deg 42' 57.99".
    assert sirius.star.ra_hours == pytest.approx(6 + 45 / 60 + 8.871 / 3600, abs=1e-7)
    assert sirius.star.dec_deg == pytest.approx(-(16 + 42 / 60 + 57.99 / 3600), abs=1e-6)


def test_a_catalog_file():
    path = os.path.join(os.environ.get("ASTRO_BUILD_DIR", ""), "MESSIER.CAT")
    if not os.path.exists(path):
        pytest.skip("no MESSIER.CAT in the build folder")
    objects = astrotab.catalog(path)
    assert len(objects) == 110
    assert objects[41].names[0] == b"M 42"
    with pytest.raises(ValueError):
        astrotab.catalog("/nonexistent.cat")


def test_time_helpers():
    assert astrotab.jd_from_iso("2000-01-01T12:00") == 2451545.0
    assert astrotab.jd_from_iso("2027-03-15T18:30+05:30") == pytest.approx(2461479.5 + 13.0 / 24.0, abs=1e-9)
    assert astrotab.iso_from_jd(2451545.0) == "2000-01-01T12:00:00.000"
    assert astrotab.iso_from_jd(2447892.5 - 1e-9) == "1990-01-01T00:00:00.000"  # rounding carries into the date
    now = astrotab.jd_from_iso("now")
    assert 2461000 < now < 2480000
    with pytest.raises(ValueError):
        astrotab.jd_from_iso("2027-02-29")
    assert astrotab.delta_t(2448000.5) == 57.1  # the 1990 edition's own value
