"""Sights and fixes from Python against sights made backwards from known
positions at known instants of 2027 with ERFA on the raw JPL DE405
(tests/navigation/data/engine_sight_reference.csv and
engine_fix_reference.csv, tools/sight_reference.py), and their errors."""

import csv
import math
import os

import pytest

import astrotab

from command_line import BINARY, command_csv

SOURCE = os.environ.get("ASTRO_SOURCE_DIR", os.path.join(os.path.dirname(__file__), "..", ".."))


def reference_rows(name):
    with open(os.path.join(SOURCE, "tests", "navigation", "data", name), newline="") as f:
        return list(csv.DictReader(line for line in f if not line.startswith("#")))


SIGHTS = reference_rows("engine_sight_reference.csv")
FIXES = reference_rows("engine_fix_reference.csv")


def miles_apart(lat1, lon1, lat2, lon2):
    dlon = (lon1 - lon2 + 180.0) % 360.0 - 180.0
    return 60.0 * math.hypot(lat1 - lat2, dlon * math.cos(math.radians(0.5 * (lat1 + lat2))))


def sights_of(scenario, hs_column="hs"):
    """The scenario's sights as dicts, the way fix() takes them."""
    out = []
    for row in SIGHTS:
        if row["scenario"] != scenario:
            continue
        hs = float(row["hs"]) if hs_column == "hs" else row[hs_column]
        out.append({"body": row["target"], "time": row["time"], "hs": hs, "ie": float(row["ie_arcmin"]),
                    "height_of_eye": float(row["height_of_eye_m"]), "temperature": float(row["temperature_c"]),
                    "pressure": float(row["pressure_hpa"]), "limb": row["limb"]})
    return out


def run_of(row):
    speed = float(row["speed"])
    return (float(row["course"]), speed) if speed > 0 else (None, None)


@pytest.fixture(scope="module")
def engine():
    return astrotab.Engine()


def test_sights_made_backwards_give_their_ho_and_no_intercept(engine):
    assert len(SIGHTS) >= 14
    for row in SIGHTS:
        r = engine.sight(row["target"], row["time"], float(row["hs"]), float(row["true_lat"]), float(row["true_lon"]),
                         ie=float(row["ie_arcmin"]), height_of_eye=float(row["height_of_eye_m"]),
                         temperature=float(row["temperature_c"]), pressure=float(row["pressure_hpa"]),
                         limb=row["limb"])
        assert r.kind == row["kind"]
        assert abs(r.jd_ut - float(row["jd_ut"])) < 1e-8
        gha = (r.gha_deg - float(row["gha"]) + 180.0) % 360.0 - 180.0
        assert abs(gha) * 60.0 < 0.001, row["target"]
        assert abs(r.dec_deg - float(row["dec"])) * 60.0 < 0.001, row["target"]
        assert abs(r.ho_deg - float(row["ho"])) * 60.0 < 0.01, (row["scenario"], row["target"])
        assert abs(r.intercept_nm) < 0.011, (row["scenario"], row["target"])
        assert r.sense == ("toward" if r.intercept_nm >= 0 else "away")
        assert abs(r.zn_deg - float(row["zn"])) < 0.001
        # The steps add up to Ho.
        total = (r.index_correction_arcmin + r.dip_arcmin + r.refraction_arcmin + r.semidiameter_arcmin +
                 r.parallax_in_altitude_arcmin)
        assert abs(r.hs_deg + total / 60.0 - r.ho_deg) < 1e-12
        assert r.refraction_arcmin == pytest.approx(r.standard_refraction_arcmin * r.atmosphere_factor, abs=1e-12)


def test_hs_as_degrees_and_minutes_is_read_as_the_navigator_writes_it(engine):
    row = SIGHTS[0]
    as_text = engine.sight(row["target"], row["time"], row["hs_dm"], 40.5, -70.0)
    as_number = engine.sight(row["target"], row["time"], float(row["hs"]), 40.5, -70.0)
    assert abs(as_text.hs_deg - as_number.hs_deg) * 60.0 < 0.0001
    assert engine.sight("SUN", "2027-04-01T10:00:00Z", "28°36.1'", 20, -30).hs_deg == pytest.approx(28 + 36.1 / 60)
    for bad in ("28 61.0", "28.5 10", "abc", "", "28 10 N"):
        with pytest.raises(ValueError):
            engine.sight("SUN", "2027-04-01T10:00:00Z", bad, 20, -30)


def test_fixes_are_the_true_positions(engine):
    fixes = running = 0
    for row in FIXES:
        if float(row["crossing_angle_deg"]) < 15.0:
            continue
        course, speed = run_of(row)
        for hs_column in ("hs", "hs_dm"):
            result = astrotab.fix(sights_of(row["scenario"], hs_column), float(row["start_lat"]),
                                  float(row["start_lon"]), course=course, speed=speed, engine=engine)
            assert miles_apart(result.lat_deg, result.lon_deg, float(row["true_lat"]), float(row["true_lon"])) < 0.02
        assert abs(result.jd_ut - float(row["fix_jd"])) < 1e-8
        assert result.crossing_angle_deg == pytest.approx(float(row["crossing_angle_deg"]), abs=0.01)
        assert result.unit_ellipse.semi_major_nm == pytest.approx(float(row["unit_major_nm"]), abs=1e-3)
        assert result.unit_ellipse.semi_minor_nm == pytest.approx(float(row["unit_minor_nm"]), abs=1e-3)
        assert all(abs(s.residual_arcmin) < 0.02 for s in result.sights)
        assert result.sigma_arcmin is not None and result.sigma_arcmin < 0.02
        assert result.last_step_nm < 0.01
        fixes += 1
        running += speed is not None
    assert fixes >= 4 and running >= 2


def test_fix_of_a_sights_file_is_the_fix_of_the_list(engine, tmp_path):
    row = next(r for r in FIXES if r["scenario"] == "running_sun_moon")
    course, speed = run_of(row)
    path = tmp_path / "sights.csv"
    with open(path, "w", newline="") as f:
        f.write("# the morning Sun, the Moon and the noon Sun\n")
        writer = csv.writer(f)
        writer.writerow(["body", "time", "hs", "ie", "height_of_eye", "limb"])
        for s in sights_of("running_sun_moon", "hs_dm"):
            writer.writerow([s["body"], s["time"], s["hs"], s["ie"] if s["ie"] else "", s["height_of_eye"], s["limb"]])
    from_file = astrotab.fix(str(path), float(row["start_lat"]), float(row["start_lon"]), course=course, speed=speed,
                             engine=engine)
    from_list = astrotab.fix(sights_of("running_sun_moon", "hs_dm"), float(row["start_lat"]), float(row["start_lon"]),
                             course=course, speed=speed, engine=engine)
    assert (from_file.lat_deg, from_file.lon_deg) == (from_list.lat_deg, from_list.lon_deg)
    assert [s.sight.ho_deg for s in from_file.sights] == [s.sight.ho_deg for s in from_list.sights]


def test_lines_too_nearly_parallel_give_no_fix(engine):
    row = next(r for r in FIXES if float(r["crossing_angle_deg"]) < 15.0)
    with pytest.raises(astrotab.NoFixError) as caught:
        astrotab.fix(sights_of(row["scenario"]), float(row["start_lat"]), float(row["start_lon"]), engine=engine)
    assert caught.value.reason == "lines_nearly_parallel"
    assert caught.value.crossing_angle_deg == pytest.approx(float(row["crossing_angle_deg"]), abs=0.05)
    assert "crossing angle" in str(caught.value)


def test_a_whole_name_is_that_star_before_an_abbreviation(engine):
    # DENEB abbreviates DENEBOLA too; the whole name is Deneb (dec +45 17).
    assert engine.place("Deneb", 2461480.5).dec_deg == pytest.approx(45.37, abs=0.05)
    assert engine.place("Denebola", 2461480.5).dec_deg == pytest.approx(14.42, abs=0.05)
    assert engine.sight("DENEB", "2027-03-15T23:40:00Z", 30, 40, -70).dec_deg == pytest.approx(45.37, abs=0.05)
    assert engine.place("MA", 2461480.5) == engine.place("Mars", 2461480.5)


def test_sights_that_cannot_be_reduced(engine):
    with pytest.raises(astrotab.SightError):
        engine.sight("SUN", "2027-04-01T10:00:00Z", 90.5, 20, -30)
    with pytest.raises(astrotab.OutsideWindowError):
        engine.sight("SUN", "1950-06-01T10:00:00Z", 30, 20, -30)
    with pytest.raises(astrotab.OutsideWindowError):
        engine.sight("SUN", "2070-06-01T10:00:00Z", 30, 20, -30)
    with pytest.raises(astrotab.UnknownObjectError):
        engine.sight("VULCAN", "2027-04-01T10:00:00Z", 30, 20, -30)
    with pytest.raises(astrotab.NoPlaceError):
        engine.sight("EARTH", "2027-04-01T10:00:00Z", 30, 20, -30)
    with pytest.raises(ValueError):
        engine.sight("SUN", "2027-04-01T10:00:00Z", 30, 20, -30, limb="middle")
    # In a fix the failing sight is named.
    sights = sights_of("day_sun_moon_venus")
    sights[1]["hs"] = 95.0
    with pytest.raises(astrotab.SightError, match="sight 2"):
        astrotab.fix(sights, 19.7, -30.4, engine=engine)
    with pytest.raises(astrotab.NoFixError) as caught:
        astrotab.fix(sights_of("day_sun_moon_venus")[:1], 19.7, -30.4, engine=engine)
    assert caught.value.reason == "too_few_sights"
    with pytest.raises(ValueError):
        astrotab.fix(sights_of("day_sun_moon_venus"), 19.7, -30.4, course=90.0, engine=engine)


def test_malformed_sights_files_are_refused(tmp_path):
    cases = {
        "no header": "",
        "unknown column": "body,time,hs,colour\nSUN,2027-04-01T10:00:00Z,30,red\n",
        "no hs column": "body,time\nSUN,2027-04-01T10:00:00Z\n",
        "too many cells": "body,time,hs\nSUN,2027-04-01T10:00:00Z,30,1\n",
    }
    for what, text in cases.items():
        path = tmp_path / "bad.csv"
        path.write_text(text)
        with pytest.raises(ValueError):
            astrotab.fix(str(path), 20.0, -30.0)


# ----------------------------------------------------------------- the command line

SIGHT_NUMBERS = ("jd_ut", "delta_t_s", "jd_tdt", "gha_deg", "dec_deg", "semidiameter_arcsec", "parallax_arcsec",
                 "lat_deg", "lon_deg", "hs_deg", "index_correction_arcmin", "dip_arcmin", "ha_deg",
                 "standard_refraction_arcmin", "atmosphere_factor", "refraction_arcmin", "semidiameter_arcmin",
                 "parallax_in_altitude_arcmin", "oblateness_arcmin", "ho_deg", "hc_deg", "zn_deg", "intercept_nm")


def same_sight(row, reduction):
    for name in SIGHT_NUMBERS:
        assert float(row[name]) == pytest.approx(getattr(reduction, name), rel=1e-12, abs=1e-12), name
    assert (row["kind"], row["limb"], row["sense"]) == (reduction.kind, reduction.limb, reduction.sense)


@pytest.mark.skipif(not os.path.exists(BINARY), reason="no astrotab binary in the build")
def test_the_command_line_gives_the_modules_numbers(engine, tmp_path):
    for row in SIGHTS:
        conditions = {"ie": float(row["ie_arcmin"]), "height_of_eye": float(row["height_of_eye_m"]),
                      "temperature": float(row["temperature_c"]), "pressure": float(row["pressure_hpa"]),
                      "limb": row["limb"]}
        line = command_csv(["sight", row["target"], "--hs", row["hs_dm"], "--time", row["time"], "--lat", "41.5",
                            "--lon", "-71.25", "--ie", row["ie_arcmin"], "--height-of-eye", row["height_of_eye_m"],
                            "--temperature", row["temperature_c"], "--pressure", row["pressure_hpa"],
                            "--limb", row["limb"]])[0]
        same_sight(line, engine.sight(row["target"], row["time"], row["hs_dm"], 41.5, -71.25, **conditions))
    for fix_row in FIXES:
        if float(fix_row["crossing_angle_deg"]) < 15.0:
            continue
        course, speed = run_of(fix_row)
        sights = sights_of(fix_row["scenario"], "hs_dm")
        path = tmp_path / (fix_row["scenario"] + ".csv")
        with open(path, "w", newline="") as f:
            writer = csv.writer(f)
            writer.writerow(["body", "time", "hs", "ie", "height_of_eye", "temperature", "pressure", "limb"])
            for s in sights:
                writer.writerow([s["body"], s["time"], s["hs"], s["ie"], s["height_of_eye"], s["temperature"],
                                 s["pressure"], s["limb"]])
        arguments = ["fix", str(path), "--lat", fix_row["start_lat"], "--lon", fix_row["start_lon"]]
        if speed is not None:
            arguments += ["--course", fix_row["course"], "--speed", fix_row["speed"]]
        lines = command_csv(arguments)
        result = astrotab.fix(str(path), float(fix_row["start_lat"]), float(fix_row["start_lon"]), course=course,
                              speed=speed, engine=engine)
        assert len(lines) == len(result.sights)
        for line, fix_sight in zip(lines, result.sights):
            same_sight(line, fix_sight.sight)
            assert float(line["residual_arcmin"]) == pytest.approx(fix_sight.residual_arcmin, rel=1e-12, abs=1e-12)
            assert float(line["fix_lat_deg"]) == pytest.approx(result.lat_deg, rel=1e-12, abs=1e-12)
            assert float(line["fix_lon_deg"]) == pytest.approx(result.lon_deg, rel=1e-12, abs=1e-12)
            assert float(line["sigma_arcmin"]) == pytest.approx(result.sigma_arcmin, rel=1e-12, abs=1e-12)
            assert float(line["unit_semi_major_nm"]) == pytest.approx(result.unit_ellipse.semi_major_nm, rel=1e-12)
