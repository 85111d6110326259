"""The command line beside the module, for the tests that hold the two faces
of a table against each other."""

import csv
import os
import subprocess

import pytest

SOURCE = os.environ.get("ASTRO_SOURCE_DIR", os.path.join(os.path.dirname(__file__), "..", ".."))
BINARY = os.path.abspath(os.path.join(os.environ.get("ASTRO_BUILD_DIR", os.path.join(SOURCE, "build")), "astrotab"))
needs_binary = pytest.mark.skipif(not os.path.exists(BINARY), reason="no astrotab binary in the build")


def command_csv(arguments, folder=None):
    """The rows of `astrotab ARGUMENTS --format csv`, run in `folder` (a folder
    of its own keeps an EP.DFT of the tests' folder from giving defaults)."""
    done = subprocess.run([BINARY] + arguments + ["--format", "csv"], capture_output=True, text=True, timeout=120,
                          cwd=folder)
    assert done.returncode == 0, done.stderr
    return list(csv.DictReader(done.stdout.splitlines()))


def close(a, b):
    """The same number to the last digits the CSV's %.17g keeps."""
    return a == pytest.approx(b, rel=1e-12, abs=1e-12)
