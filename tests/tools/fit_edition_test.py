#!/usr/bin/python3
"""The fitting tool: its acceptance rule catches errors a user would see, and
every failure leaves no file behind and is told in one line.

Usage: /usr/bin/python3 tests/tools/fit_edition_test.py   (ctest runs it)

Needs python3-casacore, python3-numpy and casacore-data-jpl-de405; without
them it exits with status 77 (skipped).
"""

import os
import resource
import shutil
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
TOOLS = os.path.join(HERE, "..", "..", "tools")
TOOL = os.path.join(TOOLS, "fit_edition.py")
SHIPPED = os.path.join(HERE, "..", "..", "data", "editions")
DE405 = "/usr/share/casacore/data/ephemerides/DE405"
sys.path.insert(0, TOOLS)

SKIPPED = 77
try:
    import numpy  # noqa: F401
    import casacore.tables  # noqa: F401
    import fit_edition as fit
except ImportError:
    sys.exit(SKIPPED)
if not os.path.isfile(os.path.join(DE405, "table.dat")):
    sys.exit(SKIPPED)

NOBODY = 65534
# The angle of 1 mas, in radians.
MAS = 1.0 / fit.MAS_PER_RADIAN


def run_tool(arguments, preexec=None, python_code=None):
    """The tool (or a Python snippet that drives it) in a child process."""
    command = [sys.executable] + (["-c", python_code] if python_code else [TOOL]) + arguments
    # A HOME that every user may look into (casacore looks for its rc files).
    env = dict(os.environ, HOME=tempfile.gettempdir())
    return subprocess.run(command, capture_output=True, text=True, preexec_fn=preexec, cwd=TOOLS, env=env,
                          timeout=120)


def as_nobody():
    """Root writes into read-only folders; an ordinary user does not."""
    if os.getuid() == 0:
        os.setgid(NOBODY)
        os.setuid(NOBODY)


class AcceptanceRule(unittest.TestCase):
    """One real fit of 2027, then single errors put into it by hand."""

    @classmethod
    def setUpClass(cls):
        cls.window = fit.Window(2027)
        cls.de = fit.Ephemeris(DE405, "DE405", cls.window)
        cls.fits = fit.fit_all(cls.de, cls.window, fit.NODES_PER_COEFFICIENT)
        cls.least = fit.least_distances(cls.de, cls.window)

    def misses(self, table, offset):
        """The tables the rule refuses after adding `offset` (AU, or AU a day)
        to every X value of one table: c1 has half weight."""
        fits = {name: [list(block) for block in blocks] for name, blocks in self.fits.items()}
        _, _, _, n, _, subs = next(t for t in fit.TABLES if t[0] == table)
        for k in range(subs):
            fits[table][0][k * n] += 2.0 * offset
        return {r.label: r.misses() for r in fit.check_fits(self.de, self.window, fits) if r.misses()}

    def test_the_2027_fit_meets_every_limit(self):
        results = fit.check_fits(self.de, self.window, self.fits)
        self.assertEqual([r.label for r in results if r.misses()], [])
        self.assertEqual([r.label for r in results],
                         ["Sun", "Mercury", "Venus", "Earth", "Earth's velocity", "Mars", "Jupiter", "Saturn",
                          "Uranus", "Neptune", "Pluto", "Moon"])

    def test_the_moon_is_seen_from_the_earth(self):
        # 3 mas at the Moon's least distance (about 0.0024 AU, 357 000 km):
        # 3.5e-11 AU, which seen from a barycentric distance would be nothing.
        self.assertLess(self.least["moon"], 0.0025)
        missed = self.misses("kMoonTable", 3.0 * MAS * self.least["moon"])
        self.assertEqual(list(missed), ["Moon"])
        self.assertTrue(missed["Moon"][0].startswith("full "), missed)

    def test_the_earth_is_seen_at_the_nearest_body(self):
        # 2 mas at the least distance of the nearest body of the window; at
        # the Sun's distance (1 AU) it would pass.
        nearest = min(self.least[q] for q in fit.BARYCENTRIC_BODIES)
        self.assertLess(nearest, 0.6)
        missed = self.misses("kEarthTable", 2.0 * MAS * nearest)
        self.assertIn("Earth", missed)

    def test_the_earths_velocity_is_seen_by_the_aberration(self):
        # dv/c = 3 mas: 3 mas x 173.14 AU a day.
        missed = self.misses("kEarthVelocityTable", 3.0 * MAS * fit.LIGHT_AU_PER_DAY)
        self.assertEqual(list(missed), ["Earth's velocity"])
        # And 0.3 mas passes.
        self.assertEqual(self.misses("kEarthVelocityTable", 0.3 * MAS * fit.LIGHT_AU_PER_DAY), {})

    def test_a_far_body_is_held_to_its_distance(self):
        # 2e-8 AU on Pluto is 0.1 mas at 30 AU, but twice the distance limit.
        missed = self.misses("kPlutoTable", 2e-8)
        self.assertEqual(missed, {"Pluto": ["full 2.00e-08 AU"]})

    def test_the_reduced_series_is_held_to_an_arcsecond(self):
        # 3" across the line of sight to Mars, in its reduced and full series.
        missed = self.misses("kMarsTable", 3.0 * 1000.0 * MAS * self.least["mars"])
        self.assertTrue(any(m.startswith("reduced ") for m in missed["Mars"]), missed)

    def test_the_report_fits_in_80_columns(self):
        results = fit.check_fits(self.de, self.window, self.fits)
        import io
        import contextlib
        out = io.StringIO()
        with contextlib.redirect_stdout(out):
            fit.print_report(2027, "DE405", fit.NODES_PER_COEFFICIENT, results)
        lines = out.getvalue().splitlines()
        self.assertTrue(all(len(line) <= 80 for line in lines))
        for name in ("Sun", "Moon", "Mars", "Earth's velocity"):
            self.assertTrue(any(line.startswith(name + " ") for line in lines), name)


class Failures(unittest.TestCase):
    """Every failure: exit status 1, one line on standard error, and the
    folder of the output as it was."""

    def setUp(self):
        self.folder = tempfile.mkdtemp(prefix="fit-edition-test-")
        os.chmod(self.folder, 0o777)
        if os.getuid() == 0:
            os.chown(self.folder, NOBODY, NOBODY)  # the user the read-only cases run as
        self.edition = os.path.join(self.folder, "edition-2027.ate")

    def tearDown(self):
        os.chmod(self.folder, 0o777)
        shutil.rmtree(self.folder)

    def assertFailedInOneLine(self, done, part):
        self.assertEqual(done.returncode, 1, done.stderr)
        self.assertEqual(len(done.stderr.splitlines()), 1, done.stderr)
        self.assertTrue(done.stderr.startswith("fit_edition: "), done.stderr)
        self.assertIn(part, done.stderr)
        self.assertNotIn("Traceback", done.stderr)

    def assertFolderHolds(self, names):
        self.assertEqual(sorted(os.listdir(self.folder)), sorted(names))

    def test_a_folder_in_the_way_is_found_before_the_fit(self):
        os.mkdir(self.edition)
        done = run_tool(["--year", "2027", "--edition", self.edition])
        self.assertFailedInOneLine(done, "is a folder")
        self.assertEqual(done.stdout, "")  # no fit report: nothing was fitted
        self.assertFolderHolds(["edition-2027.ate"])

    def test_a_missing_folder_is_found_before_the_fit(self):
        done = run_tool(["--year", "2027", "--edition", os.path.join(self.folder, "none", "e.ate")])
        self.assertFailedInOneLine(done, "there is no folder")
        self.assertEqual(done.stdout, "")

    def test_a_read_only_folder_is_found_before_the_fit(self):
        os.chmod(self.folder, 0o555)
        done = run_tool(["--year", "2027", "--edition", self.edition], preexec=as_nobody)
        self.assertFailedInOneLine(done, "is not writable")
        self.assertEqual(done.stdout, "")
        self.assertFolderHolds([])

    def test_a_full_disk_leaves_nothing_and_keeps_the_old_file(self):
        with open(self.edition, "wb") as f:
            f.write(b"the old file")

        def small_files():
            resource.setrlimit(resource.RLIMIT_FSIZE, (4096, 4096))  # the edition is 26784 bytes
        done = run_tool(["--year", "2027", "--edition", self.edition], preexec=small_files)
        self.assertFailedInOneLine(done, "File too large")
        self.assertFolderHolds(["edition-2027.ate"])
        with open(self.edition, "rb") as f:
            self.assertEqual(f.read(), b"the old file")

    # The folder changes while the fit runs (between the check and the
    # write): the tool's own fit is wrapped to make the change.
    CHANGE_DURING_FIT = """
import os, sys
import fit_edition as fit
fitting = fit.fit_all
def fit_and_change(*arguments):
    result = fitting(*arguments)
    {change}
    return result
fit.fit_all = fit_and_change
sys.exit(fit.main(sys.argv[1:]))
"""

    def test_a_folder_made_read_only_during_the_fit_leaves_nothing(self):
        code = self.CHANGE_DURING_FIT.format(change="os.chmod(%r, 0o555)" % self.folder)
        done = run_tool(["--year", "2027", "--edition", self.edition], preexec=as_nobody, python_code=code)
        self.assertFailedInOneLine(done, "Permission denied")
        self.assertFolderHolds([])

    def test_a_folder_put_in_the_way_during_the_fit_leaves_nothing_else(self):
        code = self.CHANGE_DURING_FIT.format(change="os.mkdir(%r)" % self.edition)
        done = run_tool(["--year", "2027", "--edition", self.edition], python_code=code)
        self.assertFailedInOneLine(done, "Is a directory")
        self.assertFolderHolds(["edition-2027.ate"])
        self.assertTrue(os.path.isdir(self.edition))

    def test_usage_errors_take_one_line(self):
        for arguments, part in ((["--year", "2060"], "no edition for 2060"),
                                (["--year", "MMXXVII"], "invalid int value"),
                                (["--colour"], "unrecognized arguments"),
                                (["--year", "2027", "--tables", "x.cpp"], "built-in edition")):
            with self.subTest(arguments=arguments):
                self.assertFailedInOneLine(run_tool(arguments), part)

    def test_a_missing_ephemeris_has_its_own_status(self):
        done = run_tool(["--year", "2027", "--edition", self.edition, "--ephemeris-dir", self.folder])
        self.assertEqual(done.returncode, fit.EXIT_NOT_INSTALLED)
        self.assertEqual(len(done.stderr.splitlines()), 1, done.stderr)
        self.assertIn("casacore-data-jpl-de405", done.stderr)
        self.assertFolderHolds([])

    def test_a_sound_run_writes_the_shipped_file_with_the_usual_permissions(self):
        done = run_tool(["--year", "2027", "--edition", self.edition])
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertFolderHolds(["edition-2027.ate"])
        with open(self.edition, "rb") as a, open(os.path.join(SHIPPED, "edition-2027.ate"), "rb") as b:
            self.assertEqual(a.read(), b.read())
        mask = os.umask(0o022)
        os.umask(mask)
        self.assertEqual(os.stat(self.edition).st_mode & 0o777, 0o666 & ~mask)


if __name__ == "__main__":
    unittest.main()
