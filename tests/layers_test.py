#!/usr/bin/env python3
"""The include graph of both programs: no file includes one that includes it
back, directly or through others, and each layer includes only itself and
the layers below it."""

import re
import sys
import unittest
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
INCLUDE = re.compile(r'^#include "([^"]+)"', re.M)

# Each folder and the folders it may include from; a program's root files
# (main.cpp, generator/policy.h) stand above every layer, but policy.h
# includes nothing and may be included anywhere.
LAYERS = {
    "solver": {
        "geometry": [],
        "input": ["geometry"],
        "kernels": ["geometry"],
        "order": ["kernels", "geometry"],
        "reduce": ["geometry"],
        "bounds": ["order", "kernels", "geometry"],
        "search": ["bounds", "reduce", "order", "kernels", "geometry"],
        "driver": ["search", "input", "bounds", "reduce", "order", "kernels", "geometry"],
    },
    "generator": {
        "kernels": [],
        "draw": ["kernels"],
        "sample": ["draw", "kernels"],
        "output": ["kernels"],
        "driver": ["sample", "output", "draw", "kernels"],
    },
}
ANYWHERE = {"generator": {"policy.h"}, "solver": set()}


def graph(program):
    base = ROOT / program
    files = {p.relative_to(base).as_posix(): p for p in base.rglob("*") if p.suffix in (".h", ".cpp")}
    return {name: INCLUDE.findall(path.read_text()) for name, path in files.items()}


class Layers(unittest.TestCase):
    def test_no_cycles(self):
        for program in LAYERS:
            edges = graph(program)
            state = {}

            def visit(node, path):
                state[node] = "open"
                for target in edges.get(node, []):
                    if target not in edges:
                        continue
                    if state.get(target) == "open":
                        self.fail(f"{program}: include cycle {' -> '.join(path + [target])}")
                    if target not in state:
                        visit(target, path + [target])
                state[node] = "done"

            for node in edges:
                if node not in state:
                    visit(node, [node])

    def test_layers_include_downwards(self):
        for program, layers in LAYERS.items():
            for name, targets in graph(program).items():
                folder = name.split("/")[0] if "/" in name else ""
                if not folder:
                    continue  # the program itself
                self.assertIn(folder, layers, f"{program}/{name}: a folder with no place among the layers")
                for target in targets:
                    if target in ANYWHERE[program]:
                        continue
                    target_folder = target.split("/")[0] if "/" in target else ""
                    if target_folder not in layers and not target.startswith(tuple(layers)):
                        continue  # not a file of the program
                    with self.subTest(file=f"{program}/{name}", include=target):
                        self.assertTrue(target_folder == folder or target_folder in layers[folder],
                                        f"{program}/{name} includes {target}, above or beside its layer")

    def test_every_include_resolves(self):
        for program in LAYERS:
            edges = graph(program)
            for name, targets in edges.items():
                for target in targets:
                    with self.subTest(file=f"{program}/{name}", include=target):
                        self.assertIn(target, edges, f"{program}/{name}: no file {target}")


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=1)
