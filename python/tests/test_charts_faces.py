"""The phases of the Moon, the planets' conjunctions, oppositions and
elongations from the Python module: against the independent ERFA reference
(tools/phases_reference.py), and against the command line's charts of the
same build (astrotab chart ... --format csv), which must give the same
numbers: one computation, two faces."""

import csv
import os

import numpy as np
import pytest

import astrotab

from command_line import BINARY, command_csv

SOURCE = os.environ.get("ASTRO_SOURCE_DIR", os.path.join(os.path.dirname(__file__), "..", ".."))
FIRST_2027 = 2461406.5  # 2027 January 1, 0h UT
FIRST_2028 = 2461771.5


def reference(kind):
    with open(os.path.join(SOURCE, "tests", "physical", "data", "phases_reference.csv"), newline="") as f:
        rows = list(csv.DictReader(line for line in f if not line.startswith("#")))
    return [row for row in rows if row["kind"] == kind]


def chart_csv(*arguments):
    if not os.path.exists(BINARY):
        pytest.skip("no astrotab in the build folder")
    return command_csv(["chart", *arguments])


@pytest.fixture(scope="module")
def engine():
    return astrotab.Engine()


def test_the_phases_of_2027_agree_with_erfa(engine):
    # The reference follows the program's model and Delta T: the instants
    # agree to milliseconds; a second is a wide bound.
    phases = engine.moon_phases(FIRST_2027, FIRST_2028)
    expected = reference("phase")
    assert [p.phase for p in phases] == [row["event"] for row in expected]
    for phase, row in zip(phases, expected):
        assert abs(phase.jd_ut - float(row["jd_ut"])) * 86400.0 < 1.0, row


def test_the_conjunctions_and_oppositions_of_2027_agree_with_erfa(engine):
    expected = reference("event")
    found = []
    for planet in ("Mercury", "Venus", "Mars", "Jupiter", "Saturn"):
        found += engine.conjunctions(planet, FIRST_2027, FIRST_2028)
    found.sort(key=lambda event: event.jd_ut)
    assert [(e.body.upper(), e.kind) for e in found] == [(row["body"], row["event"]) for row in expected]
    for event, row in zip(found, expected):
        assert abs(event.jd_ut - float(row["jd_ut"])) * 86400.0 < 1.0, row


def test_the_moon_chart_gives_the_modules_phases(engine):
    rows = [row for row in chart_csv("moon", "--year", "2027", "--zone", "5.5") if row["record"] == "phase"]
    # The zone moves the year's start: 2027 January 1, 0h at UT+5:30.
    phases = engine.moon_phases(FIRST_2027 - 5.5 / 24.0, FIRST_2028 - 5.5 / 24.0)
    assert len(rows) == len(phases) > 45
    for row, phase in zip(rows, phases):
        assert row["phase"] == phase.phase
        assert float(row["jd_ut"]) == pytest.approx(phase.jd_ut, abs=1e-12)
        assert float(row["jd_tdt"]) == pytest.approx(phase.jd_tdt, abs=1e-12)
        # The time column is the zone time to the minute.
        hours, minutes = (int(v) for v in row["time"].split(":"))
        local = (phase.jd_ut + 5.5 / 24.0 + 0.5) % 1.0 * 1440.0
        assert abs((hours * 60 + minutes - local + 720.0) % 1440.0 - 720.0) <= 0.5 + 1e-6, row


def test_the_planets_chart_gives_the_modules_elongations_and_events(engine):
    rows = chart_csv("planets", "--year", "2027")
    days = [row for row in rows if row["record"] == "day"]
    assert len(days) == 5 * 365
    for planet in ("Mercury", "Venus", "Mars", "Jupiter", "Saturn"):
        mine = [row for row in days if row["planet"] == planet]
        dates = np.array([float(row["jd_tdt"]) for row in mine])
        elongations = engine.elongation(planet, dates)
        assert np.max(np.abs(elongations - np.array([float(row["elongation_deg"]) for row in mine]))) <= 1e-12
        # The array is the loop of scalars.
        assert engine.elongation(planet, float(dates[100])) == elongations[100]
    events = [row for row in rows if row["record"] == "event"]
    found = sorted((e for p in ("Mercury", "Venus", "Mars", "Jupiter", "Saturn")
                    for e in engine.conjunctions(p, FIRST_2027, FIRST_2028)), key=lambda e: e.jd_ut)
    assert [(row["planet"], row["event"]) for row in events] == [(e.body, e.kind) for e in found]
    for row, event in zip(events, found):
        assert float(row["jd_ut"]) == pytest.approx(event.jd_ut, abs=1e-12)
        assert float(row["elongation_deg"]) == pytest.approx(event.elongation_deg, abs=1e-12)


def test_the_configuration_is_the_elongations_west_to_east(engine):
    jd = 2461480.5
    rows = engine.configuration(jd)
    assert [row["name"] for row in rows].count("Sun") == 1 and len(rows) == 9
    elongations = [row["elongation_deg"] for row in rows]
    assert elongations == sorted(elongations, reverse=True)
    for row in rows:
        if row["name"] != "Sun":
            assert row["elongation_deg"] == engine.elongation(row["name"], jd)
            assert row["side"] in ("W", "E", "N", "S")
            assert (row["side"] == "E") == (row["elongation_deg"] < 0.0) or row["side"] in ("N", "S")
    moon = next(row for row in rows if row["name"] == "Moon")
    assert moon["magnitude"] is None and moon["moon_longitude_difference_deg"] is not None


def test_what_has_no_answer_raises(engine):
    with pytest.raises(astrotab.UnknownObjectError):
        engine.conjunctions("Moon", FIRST_2027, FIRST_2028)
    with pytest.raises(astrotab.OutsideWindowError):
        engine.moon_phases(2475000.5, 2475100.5)
    with pytest.raises(astrotab.OutsideWindowError):
        engine.elongation("Mars", np.array([FIRST_2027, 2475000.5]))
    with pytest.raises(astrotab.NoPlaceError):
        engine.elongation("Earth", FIRST_2027)
    assert engine.moon_phases(FIRST_2027, FIRST_2027) == []


def test_the_daylight_chart_gives_the_modules_daily_events():
    # The chart's events are the rise and set table's: reduced accuracy, the
    # table's time, the Sun's year first and then the Moon's on one engine.
    rows = chart_csv("daylight", "--year", "2027", "--lat", "69.65", "--lon", "18.96", "--zone", "1")
    engine = astrotab.Engine(accuracy="reduced")
    noon = FIRST_2027 + 11.0 / 24.0  # 12h at UT+1 names January 1
    sun = engine.daily_events("Sun", noon, 365, 69.65, 18.96, zone=1.0, time="table")
    moon = engine.daily_events("Moon", noon, 365, 69.65, 18.96, zone=1.0, time="table")
    assert len(rows) == 365 * 10
    names = ["civil", "nautical", "astronomical"]
    kinds = set()
    for k, row in enumerate(rows):
        day = k // 10
        days = sun if row["body"] == "Sun" else moon
        event = row["event"]
        if event in ("rise", "set"):
            mine = days[day][event]
        else:
            twilight, part = event.split("_")
            mine = days[day]["morning" if part == "dawn" else "evening"][names.index(twilight)]
        assert row["kind"] == mine["kind"], (row, mine)
        kinds.add(mine["kind"])
        if mine["kind"] == "occurs":
            assert float(row["jd"]) == pytest.approx(mine["jd"], abs=1e-12)
            if event in ("rise", "set"):
                assert float(row["azimuth_deg"]) == pytest.approx(mine["azimuth_deg"], abs=1e-12)
        else:
            assert row["jd"] == "" and mine["jd"] is None
    # Tromso has the midnight sun, the polar night and twilight all night.
    assert {"occurs", "always_up", "never_up", "all_night"} <= kinds


def test_daily_events_refuse_what_they_cannot_answer(engine):
    with pytest.raises(ValueError):
        engine.daily_events("Sun", FIRST_2027, 0, 52.5, 13.4)
    with pytest.raises(ValueError):
        engine.daily_events("Sun", FIRST_2027, 3, 52.5, 13.4, time="local")
    with pytest.raises(astrotab.OutsideWindowError):
        engine.daily_events("Sun", 2475000.5, 3, 52.5, 13.4)
    with pytest.raises(astrotab.NoPlaceError):
        engine.daily_events("Earth", FIRST_2027, 3, 52.5, 13.4)
    days = engine.daily_events("Moon", FIRST_2027, 3, 52.5, 13.4)
    assert len(days) == 3 and all(twilight["kind"] == "not_computed" for twilight in days[0]["morning"])


def configuration_csv(jd_tdt):
    return {row["object"]: row for row in command_csv(["configuration", "--from", repr(jd_tdt)])}


def test_the_configuration_table_is_the_modules_configuration():
    # The daily configuration table (astrotab configuration, the menu's F8)
    # and engine.configuration are one computation: on a fresh engine at the
    # table's reduced accuracy they agree to the bit, body by body.
    if not os.path.exists(BINARY):
        pytest.skip("no astrotab in the build folder")
    for jd in (2461406.5, 2461480.5008020001, 2461700.25):
        table = configuration_csv(jd)
        rows = astrotab.Engine(accuracy="reduced").configuration(jd)
        assert [row["name"].upper() for row in rows] == list(table)
        for row in rows:
            line = table[row["name"].upper()]
            assert float(line["ra_hours"]) == pytest.approx(row["ra_hours"], abs=1e-12)
            assert float(line["distance_au"]) == pytest.approx(row["distance_au"], abs=1e-12)
            if row["name"] == "Sun":
                continue
            assert float(line["elongation_deg"]) == pytest.approx(row["elongation_deg"], abs=1e-12)
            assert line["direction"] == row["side"]
            assert float(line["illuminated_fraction"]) == pytest.approx(row["illuminated_fraction"], abs=1e-12)
            if row["magnitude"] is not None:
                assert float(line["magnitude"]) == pytest.approx(row["magnitude"], abs=1e-12)


def test_the_planets_chart_agrees_with_the_configuration_table():
    # The chart at full accuracy, the table at reduced (within about an
    # arcsecond): the elongations of the same instants within 2".
    days = [row for row in chart_csv("planets", "--year", "2027") if row["record"] == "day"]
    for jd_tdt in sorted({row["jd_tdt"] for row in days})[5::60]:
        table = configuration_csv(float(jd_tdt))
        for row in (r for r in days if r["jd_tdt"] == jd_tdt):
            line = table[row["planet"].upper()]
            assert abs(float(line["elongation_deg"]) - float(row["elongation_deg"])) * 3600.0 < 2.0, (row, line)
            assert line["direction"] == row["side"]
