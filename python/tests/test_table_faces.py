"""The module against the command line's CSV of the same tables: the same
library behind both, so the same numbers to 1e-12 (with an engine of the
table's accuracy)."""

import astrotab

from command_line import close, command_csv, needs_binary

pytestmark = needs_binary


def test_physical(tmp_path):
    engine = astrotab.Engine(accuracy="reduced")  # the physical table's accuracy
    for body in ("MARS", "JUPITER", "MOON"):
        rows = command_csv(["physical", body, "--from", "2461480.5", "--step", "7", "--count", "4"], tmp_path)
        assert len(rows) == 4
        for row in rows:
            data = engine.physical(body, float(row["jd_tdb"]))
            for column, key in (("light_time_min", "light_time_min"), ("diameter_arcsec", "equatorial_diameter_arcsec"),
                                ("polar_diameter_arcsec", "polar_diameter_arcsec"),
                                ("illuminated_fraction", "illuminated_fraction"), ("phase_angle_deg", "phase_angle_deg"),
                                ("defect_arcsec", "defect_arcsec")):
                if column in row:
                    assert close(float(row[column]), data[key]), (body, column)
            if body != "MOON":
                assert close(float(row["magnitude"]), data["magnitude"])


def test_sidereal_time(tmp_path):
    engine = astrotab.Engine()
    rows = command_csv(["sidereal", "--lon", "-71.05", "--from", "2461480.5", "--step", "0.3", "--count", "5"], tmp_path)
    for row in rows:
        jd = float(row["jd_ut"])
        assert close(float(row["gast_hours"]), engine.sidereal_time(jd))
        assert close(float(row["gmst_hours"]), engine.sidereal_time(jd, kind="mean"))


def test_navigation(tmp_path):
    engine = astrotab.Engine(accuracy="reduced")  # the navigation table's accuracy
    rows = command_csv(["navigation", "all", "--from", "2461480.75", "--lat", "40", "--lon", "-90"], tmp_path)
    by_name = {entry["name"]: entry for entry in engine.navigation("all", 2461480.75, 40.0, -90.0)}
    listed = [row for row in rows if row["object"] != "ARIES"]
    assert len(listed) > 20
    for row in listed:
        entry = by_name[row["object"]]
        for column in ("gha_deg", "dec_deg", "hc_deg", "zn_deg"):
            assert close(float(row[column]), entry[column]), (row["object"], column)
        if row["sum_arcmin"]:
            assert close(float(row["sum_arcmin"]), entry["total_arcmin"])
    aries = [row for row in rows if row["object"] == "ARIES"][0]
    assert close(float(aries["gha_deg"]), by_name["ARIES"]["gha_deg"])
