#!/usr/bin/env python3
"""Smoke runs of the picture tools: each writes a well-formed SVG."""

import subprocess
import sys
import tempfile
import unittest
import xml.etree.ElementTree as ET
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
NS = "{http://www.w3.org/2000/svg}"


def tool(name, *args):
    return subprocess.run([sys.executable, ROOT / "tools" / name, *map(str, args)],
                          capture_output=True, text=True, timeout=60)


class Pictures(unittest.TestCase):
    def test_instance_picture(self):
        example = ROOT / "examples" / "collinear_after_cap"
        r = tool("draw_instance.py", example.with_suffix(".in"), example.with_suffix(".out"))
        self.assertEqual((r.returncode, r.stderr), (0, ""))
        svg = ET.fromstring(r.stdout)
        self.assertEqual(len(svg.findall(f".//{NS}circle")), 7)
        self.assertEqual(len(svg.findall(f".//{NS}circle[@fill='#222']")), 3)  # read by the cap
        self.assertEqual(len(svg.findall(f".//{NS}polygon")), 1)
        self.assertEqual([t.text for t in svg.findall(f".//{NS}g/{NS}text")], ["1", "2", "3"])

    def test_bench_chart(self):
        with tempfile.TemporaryDirectory() as tmp:
            csv = Path(tmp) / "series.csv"
            csv.write_text("family,n,program,seconds\nf,1000,ours,0.001\nf,100000,ours,0.05\n"
                           "f,1000,plain,0.01\nf,100000,plain,2.5\n")
            r = tool("plot_bench.py", csv, "-o", tmp)
            self.assertEqual(r.returncode, 0, r.stderr)
            svg = ET.parse(Path(tmp) / "bench_f.svg").getroot()
            self.assertEqual(len(svg.findall(f"{NS}polyline")), 2)


if __name__ == "__main__":
    unittest.main(verbosity=1)
