#!/usr/bin/python3
"""The command line's CSV and JSON against its text: the same tables read
with Python's csv and json modules.

    command_line_formats_test.py ASTROTAB

For each table, the CSV's numbers rounded to the digits of the text are the
text's numbers (each within half a unit of the text's last digit), the JSON
lines hold the CSV's names and values, and, where the Python module astrotab
of the same build can be imported (PYTHONPATH), the CSV's places are the
module's to 1e-9 of their unit: one computation, two faces. Exit status 0
when every check holds.
"""

import csv
import io
import json
import math
import os
import subprocess
import sys
import tempfile

FAILURES = []


def check(condition, what):
    if not condition:
        FAILURES.append(what)


def run(binary, arguments, folder):
    done = subprocess.run([binary] + arguments, capture_output=True, text=True, cwd=folder, timeout=120)
    check(done.returncode == 0, "%s: exit status %d: %s" % (" ".join(arguments), done.returncode, done.stderr))
    return done.stdout


def sexagesimal(text):
    """A table's angle text ("16 31 55.474", "- 21 55 38.42", "+ 4 12 34") as a number."""
    words = text.split()
    sign = -1.0 if words and words[0].startswith("-") else 1.0
    numbers = [float(w.lstrip("+-")) for w in words if w.lstrip("+-")]
    value = 0.0
    for k, n in enumerate(numbers):
        value += n / 60.0 ** k
    return sign * value


def columns(line, first, last):
    """Record columns first..last of a text line (record column c is line index c - 2)."""
    return line[first - 2:last - 1]


class Table:
    def __init__(self, binary, folder, arguments, headings):
        self.arguments = arguments
        self.text = run(binary, arguments + ["--format", "text"], folder).splitlines()[headings:]
        self.text = [line for line in self.text if line.strip()]
        csv_text = run(binary, arguments + ["--format", "csv"], folder)
        self.rows = list(csv.DictReader(io.StringIO(csv_text)))
        json_text = run(binary, arguments + ["--format", "json"], folder)
        self.objects = [json.loads(line) for line in json_text.splitlines()]
        name = " ".join(arguments)
        check(len(self.rows) == len(self.objects), "%s: %d CSV rows, %d JSON objects" % (name,
              len(self.rows), len(self.objects)))
        for row, obj in zip(self.rows, self.objects):
            check(list(row.keys()) == list(obj.keys()), "%s: CSV names %s, JSON names %s" % (name,
                  list(row.keys()), list(obj.keys())))
            for key, value in row.items():
                j = obj[key]
                if value == "":
                    check(j is None, "%s: %s empty in CSV, %r in JSON" % (name, key, j))
                elif isinstance(j, (int, float)) and not isinstance(j, bool):
                    check(float(value) == float(j), "%s: %s %s in CSV, %r in JSON" % (name, key, value, j))
                else:
                    check(value == j, "%s: %s %r in CSV, %r in JSON" % (name, key, value, j))

    def compare(self, column, first, last, unit, scale=1.0, reader=float, wrap=None, value=float):
        """The CSV column rounded to the text's digits: within half a unit of
        the last digit (and a little for the rounding of the reading)."""
        name = " ".join(self.arguments)
        check(len(self.text) == len(self.rows), "%s: %d text lines, %d rows" % (name, len(self.text), len(self.rows)))
        for line, row in zip(self.text, self.rows):
            if row[column] == "":
                check(columns(line, first, last).strip() == "", "%s: %s empty, text %r" % (name, column, line))
                continue
            text = reader(columns(line, first, last)) * scale
            number = value(row[column])
            difference = number - text
            if wrap is not None:
                difference = math.remainder(difference, wrap)
            check(abs(difference) <= 0.5 * unit * (1 + 1e-6) + 1e-12,
                  "%s: %s %.12g against the text %r (%.3g)" % (name, column, number, columns(line, first, last),
                                                              difference))


def main(argv):
    if len(argv) != 2:
        sys.stderr.write(__doc__)
        return 2
    binary = os.path.abspath(argv[1])
    with tempfile.TemporaryDirectory() as folder:
        mars = Table(binary, folder, ["positions", "MARS", "--from", "1990-01-01", "--step", "1d", "--count", "5"], 3)
        mars.compare("jd_tdt", 2, 14, 1e-5)
        mars.compare("ra_hours", 38, 51, 0.001 / 3600.0, reader=sexagesimal, wrap=24.0)
        mars.compare("dec_deg", 53, 66, 0.01 / 3600.0, reader=sexagesimal)
        mars.compare("distance_au", 67, 78, 1e-7)
        check(len(mars.rows) == 5, "five rows of Mars")
        try:
            import astrotab
        except ImportError:
            astrotab = None
        if astrotab is not None:
            engine = astrotab.Engine()
            for row in mars.rows:
                place = engine.place("MARS", float(row["jd_tdt"]))
                for column, value in (("ra_hours", place.ra_hours), ("dec_deg", place.dec_deg),
                                      ("distance_au", place.distance_au)):
                    check(abs(float(row[column]) - value) <= 1e-9,
                          "Mars %s %s: the module gives %.17g" % (row["jd_tdt"], row[column], value))

        star = Table(binary, folder, ["positions", "SIRIUS", "--kind", "astrometric", "--count", "3"], 3)
        star.compare("ra_hours", 38, 51, 0.001 / 3600.0, reader=sexagesimal, wrap=24.0)
        star.compare("dec_deg", 53, 66, 0.01 / 3600.0, reader=sexagesimal)
        check(all(row["distance_au"] == "" for row in star.rows), "a star has no distance")

        helio = Table(binary, folder, ["positions", "VENUS", "--kind", "heliocentric", "--count", "4"], 3)
        helio.compare("longitude_deg", 38, 51, 0.1 / 3600.0, reader=sexagesimal, wrap=360.0)
        helio.compare("latitude_deg", 53, 66, 0.1 / 3600.0, reader=sexagesimal)
        helio.compare("distance_au", 67, 78, 1e-7)

        bary = Table(binary, folder, ["positions", "SATURN", "--kind", "barycentric", "--count", "4"], 3)
        for column, first in (("x_au", 37), ("y_au", 51), ("z_au", 65)):
            bary.compare(column, first, first + 13, 1e-7)

        sidereal = Table(binary, folder, ["sidereal", "--lon", "-71.05", "--from", "2027-03-15 21:00", "--zone",
                                          "-4", "--step", "1h", "--count", "6"], 5)
        sidereal.compare("jd_ut", 2, 14, 1e-5)
        sidereal.compare("gast_hours", 38, 51, 1e-4 / 3600.0, reader=sexagesimal, wrap=24.0)
        sidereal.compare("gmst_hours", 53, 65, 1e-4 / 3600.0, reader=sexagesimal, wrap=24.0)
        sidereal.compare("last_hours", 67, 80, 1e-4 / 3600.0, reader=sexagesimal, wrap=24.0)

        physical = Table(binary, folder, ["physical", "MARS", "--step", "10", "--count", "4"], 3)
        physical.compare("light_time_min", 37, 43, 0.01)
        physical.compare("magnitude", 44, 48, 0.1)
        physical.compare("diameter_arcsec", 53, 58, 0.01)
        physical.compare("illuminated_fraction", 59, 64, 0.001)
        physical.compare("phase_angle_deg", 65, 70, 0.1)
        physical.compare("defect_arcsec", 71, 76, 0.01)

        horizon = Table(binary, folder, ["horizon", "MOON", "--from", "2027-03-20 17:00", "--zone", "0", "--step",
                                         "1h", "--count", "24", "--lat", "51.5", "--lon", "-0.1"], 7)
        horizon.compare("altitude_deg", 24, 31, 0.001)
        horizon.compare("apparent_altitude_deg", 33, 40, 0.001)
        horizon.compare("refraction_arcmin", 42, 46, 0.1)
        horizon.compare("azimuth_deg", 48, 54, 0.001, wrap=360.0)
        horizon.compare("hour_angle_hours", 56, 65, 1.0 / 3600.0, reader=sexagesimal, wrap=24.0)
        horizon.compare("air_mass", 67, 72, 0.001)
        horizon.compare("parallactic_angle_deg", 74, 79, 0.1)
        check(all(row["zone_time"].endswith("+00:00") for row in horizon.rows), "zone times in UT")

        navigation = Table(binary, folder, ["navigation", "VENUS", "--from", "1990-01-01T23:00"], 9)
        # GHA, Dec and Hc as [ddd mm.m] with their letters or signs.
        def minutes(text):
            sign = -1.0 if ("-" in text or "s" in text) else 1.0
            words = text.replace("n", " ").replace("s", " ").replace("+", " ").replace("-", " ").split()
            return sign * (float(words[0]) + float(words[1]) / 60.0)
        navigation.compare("gha_deg", 13, 20, 0.1 / 60.0, reader=minutes, wrap=360.0)
        navigation.compare("hc_deg", 35, 42, 0.1 / 60.0, reader=minutes)
        navigation.compare("zn_deg", 46, 50, 0.1)

        riseset = Table(binary, folder, ["riseset", "MOON", "--lat", "40", "--lon", "-90", "--zone", "-6", "--from",
                                         "2027-06-15", "--count", "12"], 8)
        def clock(text):
            """Minutes of the day of an ISO instant ("2027-06-15T16:48:07-06:00") or of [hh mm]."""
            if "T" in text:
                hours, minutes, seconds = (int(x) for x in text[11:19].split(":"))
                return hours * 60 + minutes + seconds / 60.0
            hours, minutes = text.split()
            return int(hours) * 60 + int(minutes)
        riseset.compare("rise", 44, 48, 1.0, reader=clock, wrap=1440.0,
                        value=lambda text: clock(text))
        riseset.compare("set", 70, 74, 1.0, reader=clock, wrap=1440.0, value=lambda text: clock(text))
        riseset.compare("transit", 57, 61, 1.0, reader=clock, wrap=1440.0, value=lambda text: clock(text))
        riseset.compare("rise_azimuth_deg", 51, 53, 1.0)
        riseset.compare("set_azimuth_deg", 77, 79, 1.0)
        check(all(row["kind"] in ("rises_and_sets", "rises_only", "sets_only") for row in riseset.rows),
              "the Moon rises or sets at 40 degrees north")

    for failure in FAILURES:
        print("FAILED:", failure)
    print("%d failures" % len(FAILURES))
    return 1 if FAILURES else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
