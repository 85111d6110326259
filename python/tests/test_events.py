"""The horizon, rise and set and twilight from Python: against the command
line's CSV of the same values (the same library, to 1e-12), against the
horizon itself at the instants found (the altitudes that define the events),
arrays against scalars, and the errors."""

import numpy as np
import pytest

import astrotab

from command_line import close, command_csv, needs_binary

# London, Greenwich's neighbour, in summer time; and a site in the Arctic.
LONDON = (51.5, -0.1, 1.0)
TROMSO = (69.65, 18.96, 2.0)
RISE_SET_ALTITUDE_DEG = -34.0 / 60.0  # the refraction at the horizon


@needs_binary
def test_horizon_gives_the_command_lines_numbers(tmp_path):
    engine = astrotab.Engine()
    rows = command_csv(["horizon", "MOON", "--from", "2461577.5", "--lat", "51.5", "--lon", "-0.1", "--zone", "1",
                        "--step", "0.125", "--count", "8", "--temperature", "-5", "--pressure", "990"], tmp_path)
    assert len(rows) == 8
    for row in rows:
        h = engine.horizon("Moon", float(row["jd_ut"]), 51.5, -0.1, temperature=-5, pressure=990)
        for name in ("altitude_deg", "apparent_altitude_deg", "azimuth_deg", "hour_angle_hours",
                     "parallactic_angle_deg", "ra_hours", "dec_deg", "distance_au"):
            assert close(float(row[name]), getattr(h, name)), name
        assert close(float(row["refraction_arcmin"]), h.refraction_deg * 60.0)
        if row["air_mass"]:
            assert close(float(row["air_mass"]), h.air_mass)
        else:
            assert np.isnan(h.air_mass)


def test_horizon_of_an_array_is_the_horizon_of_each_instant():
    engine = astrotab.Engine()
    dates = 2461577.5 + np.linspace(0.0, 2.0, 9)
    many = engine.horizon("SIRIUS", dates, -33.9, 151.2)
    assert many.shape == dates.shape
    for k, jd in enumerate(dates):
        one = engine.horizon("SIRIUS", jd, -33.9, 151.2)
        assert many["altitude_deg"][k] == one.altitude_deg
        assert many["azimuth_deg"][k] == one.azimuth_deg
        assert many["air_mass"][k] == one.air_mass or (np.isnan(one.air_mass) and np.isnan(many["air_mass"][k]))


@needs_binary
def test_the_tables_convention_gives_the_command_lines_lines(tmp_path):
    engine = astrotab.Engine(accuracy="reduced")  # the table's accuracy
    lat, lon, zone = LONDON
    for target in ("SUN", "MOON", "ARCTURUS"):
        rows = command_csv(["riseset", target, "--from", "2027-06-18", "--count", "6", "--lat", str(lat), "--lon",
                            str(lon), "--zone", "1"], tmp_path)
        days = engine.rise_set(target, "2027-06-18", lat, lon, zone, days=6, convention="table")
        assert len(rows) == len(days) == 6
        for row, day in zip(rows, days):
            assert close(float(row["transit_jd_tdt"]), day.greenwich_transit_jd)
            for name, event in (("rise", day.rise), ("set", day.set)):
                if row[name]:
                    assert close(float(row[name + "_azimuth_deg"]), event.azimuth_deg)
                    # The instant as the table writes it: the time of the zone, to the second.
                    shown = astrotab.iso_from_jd(event.jd + zone / 24.0 + 0.5 / 86400.0)[:19]
                    assert row[name][:19] == shown, name
            assert close(float(row["transit_altitude_deg"]), day.transit.altitude_deg)


@pytest.mark.parametrize("target", ["Sun", "Moon", "ARCTURUS"])
def test_a_rise_and_a_set_stand_where_the_horizon_says(target):
    # At the instant found the object's true topocentric altitude is that of
    # the event: -34' for a star's centre, and for the Sun and the Moon their
    # upper limb on the horizon (centre at -34' - semidiameter). The rise
    # search's spherical Earth against the horizon's ellipsoid, and the
    # refraction's pressure, leave a few thousandths of a degree.
    engine = astrotab.Engine()
    lat, lon, zone = LONDON
    seen = 0
    for day in engine.rise_set(target, "2027-03-10", lat, lon, zone, days=4):
        for event in (day.rise, day.set):
            if event.kind == "none_on_date":  # the Moon rises about 50 minutes later each day
                assert target == "Moon"
                continue
            assert event.kind == "occurs"
            seen += 1
            place = engine.place(target, event.jd + engine.delta_t(event.jd) / 86400.0)
            semidiameter_deg = place.semidiameter_arcsec / 3600.0
            h = engine.horizon(target, event.jd, lat, lon)
            assert h.altitude_deg == pytest.approx(RISE_SET_ALTITUDE_DEG - semidiameter_deg, abs=0.006)
    assert seen >= 7


def test_twilight_is_the_sun_at_its_depression():
    engine = astrotab.Engine()
    lat, lon, zone = LONDON
    for day in engine.twilight("2027-03-10", lat, lon, zone, days=3):
        for event, depression in ((day.civil_morning, -6), (day.civil_evening, -6), (day.nautical_morning, -12),
                                  (day.nautical_evening, -12), (day.astronomical_morning, -18),
                                  (day.astronomical_evening, -18)):
            assert event.kind == "occurs"
            assert engine.horizon("Sun", event.jd, lat, lon).altitude_deg == pytest.approx(depression, abs=0.003)
        # In the order of a day: astronomical, nautical, civil, then back.
        assert day.astronomical_morning.jd < day.nautical_morning.jd < day.civil_morning.jd
        assert day.civil_evening.jd < day.nautical_evening.jd < day.astronomical_evening.jd


def test_the_midnight_sun_and_the_polar_night_are_told_as_such():
    engine = astrotab.Engine()
    lat, lon, zone = TROMSO
    summer = engine.rise_set("Sun", "2027-06-21", lat, lon, zone)[0]
    assert (summer.rise.kind, summer.set.kind) == ("always_up", "always_up")
    assert np.isnan(summer.rise.jd)
    winter_sun = engine.rise_set("Sun", "2027-12-21", lat, lon, zone)[0]
    assert winter_sun.rise.kind == "never_up"
    winter = engine.twilight("2027-12-21", lat, lon, zone)[0]
    assert winter.civil_morning.kind == "occurs"  # the Sun comes up to -6 degrees at noon
    assert engine.twilight("2027-06-21", lat, lon, zone)[0].astronomical_evening.kind == "always_up"


def test_dates_as_text_and_as_julian_dates_agree():
    engine = astrotab.Engine()
    lat, lon, zone = LONDON
    by_text = engine.rise_set("Mars", "2027-06-21", lat, lon, zone)[0]
    by_number = engine.rise_set("Mars", astrotab.jd_from_iso("2027-06-21T12:00:00+01:00"), lat, lon, zone)[0]
    assert by_text == by_number
    assert by_text.local_midnight_jd == pytest.approx(astrotab.jd_from_iso("2027-06-21T00:00:00+01:00"), abs=1e-9)


def test_errors():
    engine = astrotab.Engine()
    with pytest.raises(astrotab.OutsideWindowError):
        engine.rise_set("Sun", "2070-01-01", 40.0, -90.0)
    with pytest.raises(astrotab.OutsideWindowError):
        engine.horizon("Sun", 2500000.5, 40.0, -90.0)
    with pytest.raises(astrotab.UnknownObjectError):
        engine.rise_set("Vulcan", "2027-01-01", 40.0, -90.0)
    with pytest.raises(astrotab.NoPlaceError):
        engine.horizon("Earth", 2461577.5, 40.0, -90.0)
    with pytest.raises(ValueError):
        engine.rise_set("Sun", "2027-01-01", 40.0, -90.0, convention="tdt")
    with pytest.raises(ValueError):
        engine.twilight("2027-01-01", 40.0, -90.0, days=-1)


def test_the_help_names_the_arguments_units_and_time_scales():
    doc = astrotab.Engine.rise_set.__doc__
    for words in ("lat, lon", "zone", "UT Julian date", "Delta T", "degrees", "convention"):
        assert words in doc, words
