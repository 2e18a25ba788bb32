#!/usr/bin/env python3
"""The shell examples of the README and of both manual pages, run as
printed: each `$ command` with the lines after it as its expected output
(standard output and standard error together)."""

import os
import re
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
SOLVER = SEQGEN = ""
# Examples that run for a minute by design.
SLOW = ("timeout 60",)


def readme_examples():
    examples = []
    for block in re.findall(r"```sh\n(.*?)```", (ROOT / "README.md").read_text(), re.S):
        examples += commands(block.splitlines(), lambda line: line.strip())
    return examples


def man_examples(page):
    text = (ROOT / "man" / page).read_text()
    examples = []
    for block in re.findall(r"^\.nf\n(.*?)^\.fi", text, re.S | re.M):
        lines = [line.replace("\\e", "\\").replace("\\-", "-").replace('\\(dq', '"') for line in block.splitlines()]
        examples += commands(lines, lambda line: line)
    return examples


def commands(lines, clean):
    found = []
    for line in map(clean, lines):
        if line.startswith("$ "):
            found.append((line[2:], []))
        elif found:
            found[-1][1].append(line)
    for _, expected in found:
        while expected and not expected[-1]:
            expected.pop()
    return found


class Examples(unittest.TestCase):
    def run_examples(self, examples):
        self.assertTrue(examples)
        bin_dirs = os.pathsep.join(str(Path(p).parent) for p in (SOLVER, SEQGEN))
        with tempfile.TemporaryDirectory() as tmp:
            for name in ("tools", "examples"):
                os.symlink(ROOT / name, Path(tmp) / name)
            env = dict(os.environ, PATH=bin_dirs + os.pathsep + os.environ["PATH"])
            for command, expected in examples:
                if any(slow in command for slow in SLOW):
                    continue
                with self.subTest(command):
                    r = subprocess.run(["sh", "-c", command], cwd=tmp, env=env, stdout=subprocess.PIPE,
                                       stderr=subprocess.STDOUT, timeout=120)
                    self.assertEqual(r.stdout.decode().splitlines(), expected, command)

    def test_readme(self):
        self.run_examples(readme_examples())

    def test_manual_pages(self):
        for page in ("convex_subset.1", "seqgen.1"):
            with self.subTest(page):
                self.run_examples(man_examples(page))


if __name__ == "__main__":
    SOLVER, SEQGEN = sys.argv[1], sys.argv[2]
    unittest.main(argv=sys.argv[:1], verbosity=1)
