#!/usr/bin/env python3
"""The tools run as the README prints them: each is executable, the point
generator writes solver input, and the picture tools write well-formed SVG."""

import os
import subprocess
import sys
import tempfile
import unittest
import xml.etree.ElementTree as ET
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
NS = "{http://www.w3.org/2000/svg}"
SOLVER = os.environ.get("CONVEX_SOLVER")


def tool(name, *args, stdin=None):
    # As printed: the file itself, run by its #! line.
    return subprocess.run([ROOT / "tools" / name, *map(str, args)], input=stdin, capture_output=True, text=True,
                          timeout=60)


class Tools(unittest.TestCase):
    def test_every_tool_is_executable(self):
        for path in sorted((ROOT / "tools").glob("*.py")):
            with self.subTest(path.name):
                self.assertTrue(os.access(path, os.X_OK), path)
                self.assertTrue(path.read_text().startswith("#!/usr/bin/env python3\n"), path)

    def test_random_points(self):
        for family in ("uniform", "gaussian", "circle", "dented", "ring", "circles", "lattice", "clustered", "line"):
            with self.subTest(family):
                r = tool("random_points.py", family, 50, 7, 3)
                self.assertEqual((r.returncode, r.stderr), (0, ""))
                tokens = r.stdout.split()
                self.assertEqual(tokens[:2], ["50", "7"])
                self.assertEqual(len(tokens), 2 + 2 * 50)
                self.assertTrue(all(-2 ** 31 <= int(t) < 2 ** 31 for t in tokens))
                self.assertEqual(tool("random_points.py", family, 50, 9, 3).stdout.split()[2:], tokens[2:])
        lattice = tool("random_points.py", "lattice", 9, 3, 1).stdout.split()[2:]
        self.assertEqual(sorted(zip(lattice[0::2], lattice[1::2])), [(str(x), str(y)) for x in range(3) for y in range(3)])
        r = tool("random_points.py", "no-such-family", 5, 3, 1)
        self.assertNotEqual(r.returncode, 0)
        self.assertIn("invalid choice", r.stderr)

    @unittest.skipUnless(SOLVER, "needs the solver")
    def test_random_points_feed_the_solver(self):
        text = tool("random_points.py", "line", 200, 5, 2).stdout
        r = subprocess.run([SOLVER], input=text, capture_output=True, text=True, timeout=60)
        self.assertEqual(r.returncode, 0, r.stderr)
        self.assertIn(r.stdout.split("\n")[0], ("Yes", "No"))

    def test_instance_picture(self):
        example = ROOT / "examples" / "collinear_after_cap"
        answer = example.with_suffix(".out").read_text()
        for args, stdin in (((example.with_suffix(".in"), example.with_suffix(".out")), None),
                            ((example.with_suffix(".in"), "-"), answer)):
            with self.subTest(args=args):
                r = tool("draw_instance.py", *args, stdin=stdin)
                self.assertEqual((r.returncode, r.stderr), (0, ""))
                svg = ET.fromstring(r.stdout)
                self.assertEqual(len(svg.findall(f".//{NS}circle")), 7)
                self.assertEqual(len(svg.findall(f".//{NS}circle[@fill='#222']")), 3)  # read by the cap
                self.assertEqual(len(svg.findall(f".//{NS}polygon")), 1)
                self.assertEqual([t.text for t in svg.findall(f".//{NS}g/{NS}text")], ["1", "2", "3"])

    def test_answer_of_another_instance_is_drawn_with_a_warning(self):
        example = ROOT / "examples" / "collinear_after_cap"
        r = tool("draw_instance.py", example.with_suffix(".in"), "-", stdin="Yes\n5 5\n6 6\n7 9\n")
        self.assertEqual(r.returncode, 0)
        self.assertIn("warning: the answer does not belong to the instance", r.stderr)
        ET.fromstring(r.stdout)
        r = tool("draw_instance.py", "-", "-", stdin="")
        self.assertNotEqual(r.returncode, 0)

    def test_bench_chart(self):
        with tempfile.TemporaryDirectory() as tmp:
            csv = Path(tmp) / "series.csv"
            csv.write_text("family,n,program,seconds\nf,1000,ours,0.001\nf,100000,ours,0.05\n"
                           "f,1000,plain,0.01\nf,100000,plain,2.5\n")
            r = tool("plot_bench.py", csv, "-o", tmp)
            self.assertEqual(r.returncode, 0, r.stderr)
            svg = ET.parse(Path(tmp) / "bench_f.svg").getroot()
            self.assertEqual(len(svg.findall(f"{NS}polyline")), 2)
            # A chart already there is kept unless asked.
            r = tool("plot_bench.py", csv, "-o", tmp)
            self.assertNotEqual(r.returncode, 0)
            self.assertIn("--force", r.stderr)
            self.assertEqual(tool("plot_bench.py", csv, "-o", tmp, "--force").returncode, 0)


if __name__ == "__main__":
    unittest.main(verbosity=1)
