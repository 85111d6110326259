#!/usr/bin/python3
"""The sight and fix commands as a navigator runs them.

    sight_command_test.py ASTROTAB

- A worked example of a public navigation text for the index error, the dip
  and the refraction of a star sight.
- Sights made backwards from known positions at known instants of 2027 with
  ERFA on the raw JPL DE405 (tests/navigation/data/engine_sight_reference.csv,
  tools/sight_reference.py): each gives its reference Ho and an intercept
  near 0 at the true position; the fixes of their scenarios (sights files
  with Hs in degrees and minutes, running fixes with course and speed) are
  the true positions.
- Two stars 2.5 degrees apart in azimuth: a message, exit status 1, no fix.
- Bad input: Hs above 90, a time outside the editions, an unknown body, a
  damaged sights file; each one line on standard error and nothing on
  standard output.
- JSON holds the CSV's names and values.
Exit status 0 when every check holds.
"""

import csv
import io
import json
import math
import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
DATA = os.path.join(HERE, "..", "navigation", "data")
FAILURES = []


def check(condition, what):
    if not condition:
        FAILURES.append(what)


def run(binary, arguments, folder):
    done = subprocess.run([binary] + arguments, capture_output=True, text=True, cwd=folder, timeout=120)
    return done.returncode, done.stdout, done.stderr


def reference_rows(name):
    with open(os.path.join(DATA, name), newline="") as f:
        return list(csv.DictReader(line for line in f if not line.startswith("#")))


def csv_rows(text):
    return list(csv.DictReader(io.StringIO(text)))


def miles_apart(lat1, lon1, lat2, lon2):
    dlon = (lon1 - lon2 + 180.0) % 360.0 - 180.0
    return 60.0 * math.hypot(lat1 - lat2, dlon * math.cos(math.radians(0.5 * (lat1 + lat2))))


def conditions(row):
    return ["--ie", row["ie_arcmin"], "--height-of-eye", row["height_of_eye_m"], "--temperature",
            row["temperature_c"], "--pressure", row["pressure_hpa"]]


def worked_example(binary, folder):
    # "Finding (Ho) of stars", nauticalinformation.blogspot.com, 2007
    # October 30, from the Nautical Almanac's tables: Antares on 1981
    # February 28, Hs 38 18.7, index error 2.4' on the arc, height of eye 40
    # feet (12.2 m): Hs corrected 38 16.3, dip -6.1' (the Almanac's dip
    # table), Ha 38 10.2, the stars' refraction of table A2 -1.2', Ho 38 09.0.
    # The tables are rounded to 0.1'; Bennett's formula is within 0.07' of
    # them.
    arguments = ["sight", "ANTARES", "--hs", "38 18.7", "--time", "1981-02-28T05:00:00Z", "--lat", "25 40 N",
                 "--lon", "14 08 E", "--ie", "2.4", "--height-of-eye", "12.2"]
    status, text, error = run(binary, arguments, folder)
    check(status == 0, "worked example: exit status %d: %s" % (status, error))
    lines = {line.split("  ")[0].strip(): line for line in text.splitlines() if line.startswith(" ")}
    check(lines.get("Index correction", "").rstrip().endswith("-2.4'"), "worked example: IC line %r" % lines.get("Index correction"))
    check(lines.get("Dip", "").rstrip().endswith("-6.1'"), "worked example: dip line %r" % lines.get("Dip"))
    check(lines.get("Ha", "").rstrip().endswith("+38 10.2"), "worked example: Ha line %r" % lines.get("Ha"))
    status, text, _ = run(binary, arguments + ["--format", "csv"], folder)
    row = csv_rows(text)[0]
    check(abs(float(row["dip_arcmin"]) + 6.1) <= 0.05, "worked example: dip %s" % row["dip_arcmin"])
    check(abs(float(row["refraction_arcmin"]) + 1.2) <= 0.05 + 0.07, "worked example: refraction %s" % row["refraction_arcmin"])
    check(abs((float(row["ho_deg"]) - (38 + 9.0 / 60)) * 60) <= 0.1 + 0.07, "worked example: Ho %s" % row["ho_deg"])


def sights_at_the_true_positions(binary, folder):
    for row in reference_rows("engine_sight_reference.csv"):
        arguments = ["sight", row["target"], "--hs", row["hs_dm"], "--time", row["time"], "--lat", row["true_lat"],
                     "--lon", row["true_lon"], "--limb", row["limb"], "--format", "csv"] + conditions(row)
        status, text, error = run(binary, arguments, folder)
        what = "%s %s" % (row["scenario"], row["target"])
        check(status == 0, "%s: exit status %d: %s" % (what, status, error))
        if status != 0:
            continue
        out = csv_rows(text)[0]
        # Hs to 0.0001' of the reference's: the intercept within 0.01'.
        check(abs(float(out["intercept_nm"])) < 0.012, "%s: intercept %s" % (what, out["intercept_nm"]))
        check(abs(float(out["ho_deg"]) - float(row["ho"])) * 60 < 0.012, "%s: Ho %s against %s" % (what, out["ho_deg"], row["ho"]))
        check(abs(float(out["zn_deg"]) - float(row["zn"])) < 0.001, "%s: Zn %s" % (what, out["zn_deg"]))
        status, json_text, _ = run(binary, arguments[:-len(conditions(row)) - 2] + ["--format", "json"] + conditions(row), folder)
        record = json.loads(json_text.splitlines()[0])
        check(list(record) == list(out), "%s: JSON names %s" % (what, list(record)))
        check(all(str(record[k]) == out[k] or (isinstance(record[k], float) and float(out[k]) == record[k])
                  for k in out), "%s: JSON values differ from CSV" % what)


def write_sights_file(path, rows, tenths):
    with open(path, "w", newline="") as f:
        f.write("# sights made backwards from a known position\n")
        writer = csv.writer(f)
        # The header as a spreadsheet may write it.
        writer.writerow(["Body", "Time", "Hs", "IE", "Height of eye", "temperature", "pressure", "limb"])
        for row in rows:
            hs = row["hs_dm"]
            if tenths:
                minutes = round(float(row["hs"]) * 600.0)
                hs = "%d %04.1f" % (minutes // 600, (minutes % 600) / 10.0)
            writer.writerow([row["target"], row["time"], hs, row["ie_arcmin"], row["height_of_eye_m"],
                             row["temperature_c"], row["pressure_hpa"], row["limb"]])


def fixes(binary, folder):
    sights = reference_rows("engine_sight_reference.csv")
    running = 0
    for fix in reference_rows("engine_fix_reference.csv"):
        rows = [r for r in sights if r["scenario"] == fix["scenario"]]
        path = os.path.join(folder, fix["scenario"] + ".csv")
        arguments = ["fix", path, "--lat", fix["start_lat"], "--lon", fix["start_lon"]]
        if float(fix["speed"]) > 0:
            arguments += ["--course", fix["course"], "--speed", fix["speed"]]
            running += 1
        parallel = float(fix["crossing_angle_deg"]) < 15.0
        for tenths, limit in ((False, 0.02), (True, 0.2)):
            write_sights_file(path, rows, tenths)
            status, text, error = run(binary, arguments + ["--format", "csv"], folder)
            what = "%s%s" % (fix["scenario"], " (Hs to 0.1')" if tenths else "")
            if parallel:
                check(status == 1, "%s: exit status %d" % (what, status))
                check(text == "", "%s: printed %r" % (what, text))
                check(len(error.splitlines()) == 1 and "parallel" in error and "2.6 degrees" in error,
                      "%s: message %r" % (what, error))
                continue
            check(status == 0, "%s: exit status %d: %s" % (what, status, error))
            if status != 0:
                continue
            out = csv_rows(text)
            check(len(out) == len(rows), "%s: %d rows" % (what, len(out)))
            lat, lon = float(out[0]["fix_lat_deg"]), float(out[0]["fix_lon_deg"])
            distance = miles_apart(lat, lon, float(fix["true_lat"]), float(fix["true_lon"]))
            check(distance < limit, "%s: the fix is %.3f' from the true position" % (what, distance))
            check(abs(float(out[0]["fix_jd_ut"]) - float(fix["fix_jd"])) < 1e-8, "%s: fix instant" % what)
            if not tenths:
                check(all(abs(float(r["residual_arcmin"])) < 0.02 for r in out), "%s: residuals" % what)
        if not parallel:
            status, text, _ = run(binary, arguments, folder)
            check(status == 0 and "Fix  " in text and "Crossing angle of the lines" in text,
                  "%s: text %r" % (fix["scenario"], text[-400:]))
    check(running >= 2, "running fixes: %d" % running)


def refusals(binary, folder):
    sight = ["sight", "SUN", "--time", "2027-04-01T10:00:00Z", "--lat", "20", "--lon", "-30"]
    bad_file = os.path.join(folder, "bad.csv")
    fix = ["fix", bad_file, "--lat", "20", "--lon", "-30"]
    cases = [
        ("Hs above 90", sight + ["--hs", "90 30.0"], None, 2),
        ("Hs negative", sight + ["--hs", "-1"], None, 2),
        ("Hs of minutes past 60", sight + ["--hs", "34 61.0"], None, 2),
        ("no Hs", sight, None, 2),
        ("a time before the editions", ["sight", "SUN", "--hs", "30", "--time", "1950-06-01T10:00:00Z", "--lat", "20",
                                        "--lon", "-30"], None, 1),
        ("a time after the editions", ["sight", "SUN", "--hs", "30", "--time", "2071-06-01T10:00:00Z", "--lat", "20",
                                       "--lon", "-30"], None, 1),
        ("no time", ["sight", "SUN", "--hs", "30", "--time", "yesterday", "--lat", "20", "--lon", "-30"], None, 2),
        ("an unknown body", ["sight", "VULCAN", "--hs", "30", "--time", "2027-04-01T10:00:00Z", "--lat", "20", "--lon",
                             "-30"], None, 2),
        ("the Earth", ["sight", "EARTH", "--hs", "30", "--time", "2027-04-01T10:00:00Z", "--lat", "20", "--lon",
                       "-30"], None, 2),
        ("a limb that is none", sight + ["--hs", "30", "--limb", "middle"], None, 2),
        ("a hot day", sight + ["--hs", "30", "--temperature", "75"], None, 2),
        ("a sight below the horizon", sight + ["--hs", "0 1.0", "--height-of-eye", "10"], None, 1),
        ("a file that is none", ["fix", os.path.join(folder, "missing.csv"), "--lat", "20", "--lon", "-30"], None, 2),
        ("a folder for a file", ["fix", folder, "--lat", "20", "--lon", "-30"], None, 2),
        ("an unknown body in a file", fix, "body,time,hs\nSUN,2027-04-01T10:00:00Z,30\nVULCAN,2027-04-01T11:00:00Z,40\n", 2),
        ("Hs above 90 in a file", fix, "body,time,hs\nSUN,2027-04-01T10:00:00Z,91\nMOON,2027-04-01T11:00:00Z,40\n", 2),
        ("an unknown column", fix, "body,time,hs,colour\nSUN,2027-04-01T10:00:00Z,30,red\n", 2),
        ("a quote left open", fix, "body,time,hs\nSUN,2027-04-01T10:00:00Z,\"30\n", 2),
        ("one sight", fix, "body,time,hs\nSUN,2027-04-01T10:00:00Z,30\n", 2),
        ("a sight outside the editions in a file", fix,
         "body,time,hs\nSUN,2027-04-01T10:00:00Z,30\nSUN,2071-04-01T11:00:00Z,40\n", 1),
        ("course without speed", fix + ["--course", "90"], "body,time,hs\nSUN,2027-04-01T10:00:00Z,30\n", 2),
        ("a speed past 60 knots", fix + ["--course", "90", "--speed", "75"], "body,time,hs\n", 2),
    ]
    for what, arguments, file_text, expected in cases:
        if file_text is not None:
            with open(bad_file, "w") as f:
                f.write(file_text)
        status, text, error = run(binary, arguments, folder)
        check(status == expected, "%s: exit status %d, not %d (%s)" % (what, status, expected, error))
        check(text == "", "%s: printed %r" % (what, text))
        check(len(error.splitlines()) == 1 and error.startswith("astrotab: "), "%s: message %r" % (what, error))
    # A whole name is that star, not the one it abbreviates (DENEBOLA).
    for arguments in (sight + ["--hs", "30", "--format", "csv"],):
        status, text, _ = run(binary, ["sight", "Deneb"] + arguments[2:], folder)
        check(status == 0 and csv_rows(text)[0]["object"] == "DENEB", "Deneb: %r" % text[:200])
    # The line of the file that failed is named.
    with open(bad_file, "w") as f:
        f.write("body,time,hs\n# the noon Sun\nSUN,2027-04-01T10:00:00Z,30\n\nVULCAN,2027-04-01T11:00:00Z,40\n")
    _, _, error = run(binary, fix, folder)
    check("line 5" in error and "VULCAN" in error, "the failing line: %r" % error)


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    binary = os.path.abspath(sys.argv[1])
    with tempfile.TemporaryDirectory() as folder:
        worked_example(binary, folder)
        sights_at_the_true_positions(binary, folder)
        fixes(binary, folder)
        refusals(binary, folder)
    for failure in FAILURES:
        print("FAILED: " + failure)
    print("sight_command_test: %d failures" % len(FAILURES))
    return 1 if FAILURES else 0


if __name__ == "__main__":
    sys.exit(main())
