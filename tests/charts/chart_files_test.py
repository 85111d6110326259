#!/usr/bin/python3
"""The files of the charts read by other programs: the SVG parsed by
Python's XML parser (an <svg> element of the page's size), the PDF read by
pdfinfo (one page, A4 on its side) and drawn by pdftoppm, the PNG's size from
its IHDR chunk (A4 on its side at 144 pixels to the inch: 1684 x 1191).

    chart_files_test.py ASTROTAB

Exit status 0 when every check holds."""

import os
import re
import struct
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ElementTree

FAILURES = []
CHARTS = {
    "moon": ["--year", "2027", "--zone", "1"],
    "planets": ["--year", "2027"],
    "daylight": ["--year", "2027", "--lat", "52.5", "--lon", "13.4", "--zone", "1"],
}
# A4 on its side: 297 mm x 210 mm in points, and in pixels at 2 a point.
PAGE_POINTS = (841.89, 595.28)
PNG_PIXELS = (1684, 1191)


def check(condition, what):
    if not condition:
        FAILURES.append(what)


def made(program, chart, arguments, path):
    done = subprocess.run([program, "chart", chart] + arguments + ["--output", path], capture_output=True,
                          text=True, timeout=120)
    check(done.returncode == 0, "%s %s: exit status %d: %s" % (chart, path, done.returncode, done.stderr))
    return done.returncode == 0


def check_svg(path):
    root = ElementTree.parse(path).getroot()
    check(root.tag == "{http://www.w3.org/2000/svg}svg", "%s: the root is %s" % (path, root.tag))
    for attribute, points in zip(("width", "height"), PAGE_POINTS):
        value = float(re.sub("[a-z]+$", "", root.get(attribute, "0")))
        check(abs(value - points) < 0.01, "%s: %s %r" % (path, attribute, root.get(attribute)))
    check(len(list(root.iter())) > 100, "%s: almost nothing drawn" % path)


def check_pdf(path, folder):
    info = subprocess.run(["pdfinfo", path], capture_output=True, text=True, timeout=60)
    check(info.returncode == 0, "%s: pdfinfo: %s" % (path, info.stderr))
    check(re.search(r"^Pages:\s+1$", info.stdout, re.M) is not None, "%s: not one page" % path)
    size = re.search(r"^Page size:\s+([\d.]+) x ([\d.]+) pts", info.stdout, re.M)
    check(size is not None and abs(float(size.group(1)) - PAGE_POINTS[0]) < 0.01 and
          abs(float(size.group(2)) - PAGE_POINTS[1]) < 0.01, "%s: page size %s" % (path, size and size.group(0)))
    drawn = subprocess.run(["pdftoppm", "-r", "20", "-png", path, os.path.join(folder, "page")],
                           capture_output=True, text=True, timeout=60)
    check(drawn.returncode == 0 and drawn.stderr == "", "%s: pdftoppm: %s" % (path, drawn.stderr))


def check_png(path):
    with open(path, "rb") as f:
        head = f.read(33)
    check(head[:8] == b"\x89PNG\r\n\x1a\n", "%s: no PNG signature" % path)
    length, kind, width, height = struct.unpack(">I4sII", head[8:24])
    check(kind == b"IHDR" and length == 13, "%s: no IHDR first" % path)
    check((width, height) == PNG_PIXELS, "%s: %d x %d pixels" % (path, width, height))


def main():
    program = sys.argv[1]
    with tempfile.TemporaryDirectory() as folder:
        for chart, arguments in CHARTS.items():
            base = os.path.join(folder, chart)
            if made(program, chart, arguments, base + ".svg"):
                check_svg(base + ".svg")
            if made(program, chart, arguments, base + ".pdf"):
                check_pdf(base + ".pdf", folder)
            if made(program, chart, arguments, base + ".png"):
                check_png(base + ".png")
    for failure in FAILURES:
        print("FAILED: " + failure)
    print("%d checks failed" % len(FAILURES) if FAILURES else "the charts' files open as SVG, PDF and PNG")
    return 1 if FAILURES else 0


if __name__ == "__main__":
    sys.exit(main())
