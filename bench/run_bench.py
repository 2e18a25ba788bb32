#!/usr/bin/env python3
"""Benchmarks: each program against its plain baseline in one run.

Times are medians of repeated runs (wall clock, output to /dev/null); peak
memory is the child's maximum resident set. Writes Markdown tables to standard
output and one CSV file per table to --out.

    python3 bench/run_bench.py --build build/release --out build/release/bench
"""

import argparse
import csv
import math
import os
import random
import re
import signal
import statistics
import subprocess
import sys
import tempfile
import time
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent.parent / "tools"))
import random_points  # noqa: E402  (the families users draw from too)
from random_points import instance_text  # noqa: E402


TIME = Path("/usr/bin/time")
SERIES = []  # (family, n, program, seconds) for tools/plot_bench.py


def run_once(cmd, stdin_path=None, timeout=None, capture=True):
    """(seconds, peak RSS in MiB, exit status, first stdout bytes) of one run.

    Without `capture` the output goes to /dev/null and no bytes come back.

    Peak memory comes from GNU time where it is installed: the rusage of a
    child of this script would count the script's own pages from before exec.
    """
    stdin = open(stdin_path, "rb") if stdin_path else subprocess.DEVNULL
    with (tempfile.TemporaryFile() if capture else open(os.devnull, "wb")) as out, \
            tempfile.NamedTemporaryFile("r") as rss_file:
        wrapped = [TIME, "-q", "-f", "%M", "-o", rss_file.name, *cmd] if TIME.exists() else list(cmd)
        start = time.perf_counter()
        # A session of its own, so that a run stopped at its limit takes the
        # program down with the time wrapper.
        p = subprocess.Popen(wrapped, stdin=stdin, stdout=out, stderr=subprocess.DEVNULL, start_new_session=True)
        deadline = None if timeout is None else start + timeout
        while True:
            pid, status, usage = os.wait4(p.pid, os.WNOHANG)
            if pid:
                break
            if deadline and time.perf_counter() > deadline:
                os.killpg(p.pid, signal.SIGKILL)
                pid, status, usage = os.wait4(p.pid, 0)
                break
            time.sleep(0.0005)
        elapsed = time.perf_counter() - start
        head = b""
        if capture:
            out.seek(0)
            head = out.read(64)
        measured = rss_file.read().strip().splitlines()
        rss = int(measured[-1]) if measured and measured[-1].isdigit() else usage.ru_maxrss
    if stdin_path:
        stdin.close()
    return elapsed, rss / 1024, os.waitstatus_to_exitcode(status), head


def median_run(cmd, stdin_path=None, repeat=3, capture=True):
    runs = [run_once(cmd, stdin_path, capture=capture) for _ in range(repeat)]
    return statistics.median(r[0] for r in runs), max(r[1] for r in runs), runs[0][3]


def write_instance(path, n, k, points):
    Path(path).write_text(instance_text(n, k, points))


def table(title, header, rows, out_dir, name):
    print(f"\n### {title}\n")
    print("| " + " | ".join(header) + " |")
    print("|" + "---|" * len(header))
    for row in rows:
        print("| " + " | ".join(str(c) for c in row) + " |")
    with open(out_dir / f"{name}.csv", "w", newline="") as f:
        w = csv.writer(f)
        w.writerow(header)
        w.writerows(rows)


def bench_uniform(b, tmp, out, plain_limit):
    rows = []
    for seed in range(1, 21):
        rng = random.Random(seed)
        path = tmp / f"uniform_{seed}.in"
        write_instance(path, 1000, 7, [(rng.randrange(10000), rng.randrange(10000)) for _ in range(1000)])
        ours, _, head = median_run([b / "solver/convex_subset"], path)
        plain, _, status, _ = run_once([b / "bench/plain_convex_subset", str(plain_limit)], path, plain_limit + 5)
        stopped = status != 0
        plain_text = f">{plain_limit:.0f}" if stopped else f"{plain:.3f}"
        ratio = f"{'>' if stopped else ''}{plain / ours:.0f}"
        rows.append([seed, head.split(b"\n")[0].decode(), f"{ours * 1000:.1f}", plain_text, ratio])
    table("Solver, uniform n = 1000 in a 10000 x 10000 square, k = 7",
          ["seed", "answer", "ours (ms)", "plain (s)", "plain / ours"], rows, out, "solver_uniform")


def bench_parabola(b, tmp, out):
    n = 90000
    pts = [(x, x * x) for x in range(-45000, 45000)]
    rows = []
    for name, points in (("parabola, k = n = 90000", pts),
                         ("parabola + one point inside, k = n = 90001", pts[:45000] + [(0, 5)] + pts[45000:])):
        path = tmp / "parabola.in"
        write_instance(path, len(points), len(points), points)
        t, rss, head = median_run([b / "solver/convex_subset"], path)
        rows.append([name, head.split(b"\n")[0].decode(), f"{t * 1000:.0f}", f"{rss:.0f}"])
    table("Solver, deep searches", ["instance", "answer", "ours (ms)", "peak RSS (MiB)"], rows, out, "solver_parabola")


def bench_reading(b, tmp, out):
    rng = random.Random(7)
    first = [(0, 0), (10, 0), (20, 5), (25, 15), (20, 25), (10, 30), (0, 25)]
    rows = []
    for n in (10 ** 4, 10 ** 5, 10 ** 6):
        pts = first + [(rng.randrange(-10 ** 9, 10 ** 9), rng.randrange(-10 ** 9, 10 ** 9)) for _ in range(n - 7)]
        path = tmp / "reading.in"
        write_instance(path, n, 7, pts)
        ours, _, _ = median_run([b / "solver/convex_subset"], path, repeat=5)
        streams, _, _ = median_run([b / "bench/iostream_convex_subset"], path, repeat=5)
        rows.append([n, f"{ours * 1000:.1f}", f"{streams * 1000:.1f}", f"{streams / ours:.1f}"])
        SERIES.extend([("solver: reading n points, k = 7", n, "ours (from_chars)", ours),
                       ("solver: reading n points, k = 7", n, "iostreams", streams)])
    table("Solver, reading n points (k = 7, answer in the first seven)",
          ["n", "ours (ms)", "iostreams (ms)", "iostreams / ours"], rows, out, "solver_reading")


def timed_answer(cmd, path, timeout):
    """(median seconds of three runs, first line) or (None, "timeout")."""
    times, answer = [], ""
    for _ in range(3):
        t, _, status, head = run_once(cmd, path, timeout)
        if status != 0:
            return None, "timeout"
        times.append(t)
        answer = head.split(b"\n")[0].decode()
    return statistics.median(times), answer


def fmt(t):
    return "timeout" if t is None else (f"{t * 1000:.1f}" if t < 10 else f"{t * 1000:.0f}")


def bench_hard(b, tmp, out, before, limit):
    """Uniform points near the largest convex subset: the bound, k = largest, k = largest + 1."""
    rows = []
    for n in (100, 200):
        for seed in (1, 2, 3):
            rng = random.Random(1000 * n + seed)
            pts = [(rng.randrange(10000), rng.randrange(10000)) for _ in range(n)]
            path = tmp / "hard.in"
            path.write_text(instance_text(n, 0, pts))
            largest, bound_time = subprocess.run([b / "bench/largest_convex_cli"], stdin=open(path), capture_output=True,
                                                 text=True).stdout.split()
            largest, bound_time = int(largest), float(bound_time)
            # The bound alone, run as a program like the solver (reading included).
            bound_run, _ = timed_answer([b / "bench/largest_convex_cli"], path, limit)
            for k in (largest, largest + 1):
                path.write_text(instance_text(n, k, pts))
                ours, answer, old, ratio = compare_row(b, path, before, limit)
                rows.append([n, seed, largest, f"{bound_time * 1000:.1f}", fmt(bound_run), k, answer, fmt(ours),
                             f"{ours / bound_run:.2f}" if ours else "-", old, ratio])
    table("Solver, uniform in a 10000 x 10000 square, k at the largest convex subset",
          ["n", "seed", "largest", "bound: compute (ms)", "bound: program (ms)", "k", "answer", "ours (ms)",
           "ours / bound program", "before (ms)", "before / ours"],
          rows, out, "solver_hard")


def degenerate_families(n):
    line = [(i, 2 * i + 1) for i in range(n)]
    return {
        "all on one line": (line, (3, 4, 5, 6)),
        "a line and one point off it": (line[:n // 2] + [(5, 0)] + line[n // 2:n - 1], (4,)),
        "a line and three collinear points above it": (
            [(i, 0) for i in range(n - 3)] + [(-1, 7), (0, 7), (1, 7)], (4, 5)),
        "a pentagon, each corner repeated": (
            [[(0, 0), (4, 0), (5, 3), (2, 5), (-1, 3)][i % 5] for i in range(n)], (6,)),
    }


def bench_degenerate(b, tmp, out, before, limit):
    rows = []
    for name in degenerate_families(10):
        for k in degenerate_families(10)[name][1]:
            times = {}
            for n in (25000, 100000):
                pts, _ = degenerate_families(n)[name]
                path = tmp / "degenerate.in"
                path.write_text(instance_text(n, k, pts))
                times[n] = timed_answer([b / "solver/convex_subset"], path, limit)
                if n == 100000:
                    old = timed_answer([before], path, limit)[0] if before else None
            (t_small, _), (t_large, answer) = times[25000], times[100000]
            growth = f"{t_large / t_small:.1f}" if t_small and t_large else "-"
            rows.append([name, k, answer, fmt(t_small), fmt(t_large), growth, fmt(old) if before else "-"])
            SERIES.extend([("solver: degenerate inputs", 25000, f"{name}, k = {k}", t_small),
                           ("solver: degenerate inputs", 100000, f"{name}, k = {k}", t_large)])
    table("Solver, degenerate inputs",
          ["family", "k", "answer", "n = 25000 (ms)", "n = 100000 (ms)", "growth", "before, n = 100000 (ms)"],
          rows, out, "solver_degenerate")


def bench_lattice(b, tmp, out, before, limit):
    rows = []
    for side in (100, 300):
        pts = [(x, y) for y in range(side) for x in range(side)]
        for k in range(5, 10):
            path = tmp / "lattice.in"
            path.write_text(instance_text(len(pts), k, pts))
            ours, answer = timed_answer([b / "solver/convex_subset"], path, limit)
            old = timed_answer([before], path, limit)[0] if before else None
            rows.append([len(pts), k, answer, fmt(ours), fmt(old) if before else "-"])
    table("Solver, a square lattice in row order", ["n", "k", "answer", "ours (ms)", "before (ms)"],
          rows, out, "solver_lattice")


def uniform_points(n, seed):
    return random_points.points("uniform", n, seed)


def bench_bounds(b, tmp, out, before, before_bound, limit):
    """The exact bound against an earlier build, and "No" where only a bound can see it."""
    rows = []
    for n in (1000, 2000):
        pts = uniform_points(n, 500 + n)
        path = tmp / "bound.in"
        path.write_text(instance_text(n, 0, pts))
        largest, ours = largest_of(b, path, limit)
        old = timed_answer([before_bound], path, limit)[0] if before_bound else None
        path.write_text(instance_text(n, largest + 1, pts))
        no, answer = timed_answer([b / "solver/convex_subset"], path, limit)
        rows.append([n, largest, fmt(ours), fmt(old), f"{old / ours:.1f}" if old and ours else "-", answer, fmt(no),
                     f"{no / ours:.2f}" if no and ours else "-"])
    table("Solver, the exact bound (uniform points) and k = largest + 1",
          ["n", "largest", "bound (ms)", "bound before (ms)", "before / now", "answer", "solver (ms)",
           "solver / bound"], rows, out, "solver_exact_bound")

    rows = []
    cases = []
    for n in (5000, 10000):
        cases.append((f"uniform, n = {n}", uniform_points(n, 700 + n), 200))
    rng = random.Random(5)
    xs = list(range(-5000, 5000))
    rng.shuffle(xs)
    inside = [(x, x * x + 1 + rng.randrange(1000)) for x in (rng.randrange(-4000, 4000) for _ in range(20))]
    cases.append(("parabola of 10^4 points, 20 inside placed first", inside + [(x, x * x) for x in xs], 10001))
    for name, pts, k in cases:
        path = tmp / "no.in"
        path.write_text(instance_text(len(pts), k, pts))
        t, rss, status, head = run_once([b / "solver/convex_subset"], path, limit)
        answer = head.split(b"\n")[0].decode() if status == 0 else "timeout"
        old = run_once([before], path, limit) if before else None
        rows.append([name, k, answer, fmt(t if status == 0 else None), f"{rss:.0f}",
                     "-" if old is None else fmt(old[0] if old[2] == 0 else None)])
    table("Solver, \"No\" above the largest convex subset at large n",
          ["instance", "k", "answer", "ours (ms)", "ours peak (MiB)", "before (ms)"], rows, out, "solver_large_no")


def largest_of(b, path, limit=None):
    """(largest convex subset, seconds of the bound program) of an instance file."""
    largest = int(subprocess.run([b / "bench/largest_convex_cli"], stdin=open(path), capture_output=True,
                                 text=True).stdout.split()[0])
    return largest, timed_answer([b / "bench/largest_convex_cli"], path, limit)[0]


def compare_row(b, path, before, limit):
    """Ours and the earlier build on one instance: cells for time, answer, before and the ratio."""
    ours, answer = timed_answer([b / "solver/convex_subset"], path, limit)
    old = timed_answer([before], path, limit)[0] if before else None
    if not before or ours is None:
        ratio = "-"
    else:
        ratio = f">{limit / ours:.0f}" if old is None else f"{old / ours:.1f}"
    return ours, answer, fmt(old) if before else "-", ratio


def gaussian_points(n, seed):
    return random_points.points("gaussian", n, seed)


def bench_near_largest(b, tmp, out, before, limit):
    """k from the largest convex subset L down to L - 3, against the exact bound's own time."""
    rows = []
    for family, make, sizes in (("uniform", uniform_points, (300, 500, 1000)), ("gaussian", gaussian_points, (200, 1000))):
        for n in sizes:
            for seed in (1, 2, 3):
                pts = make(n, 10 * n + seed)
                path = tmp / "near.in"
                path.write_text(instance_text(n, 0, pts))
                largest, bound = largest_of(b, path)
                for k in range(largest, largest - 4, -1):
                    path.write_text(instance_text(n, k, pts))
                    ours, answer, old, ratio = compare_row(b, path, before, limit)
                    rows.append([family, n, seed, largest, fmt(bound), k, answer, fmt(ours),
                                 f"{ours / bound:.2f}" if ours else "-", old, ratio])
    table("Solver, k near the largest convex subset L (the exact bound program's time as the yardstick)",
          ["points", "n", "seed", "L", "bound (ms)", "k", "answer", "ours (ms)", "ours / bound", "before (ms)",
           "before / ours"], rows, out, "solver_near_largest")


def circle_points(n, radius, seed):
    return random_points.circle(n, random.Random(seed), radius)


def structured_cases():
    """(name, points, ks) of the structured and degenerate families; k None stands for L, L - 1, L - 2."""
    rng = random.Random(7)
    xs = list(range(-5000, 5000))
    rng.shuffle(xs)
    parabola = [(x, x * x) for x in xs]
    inside = [(x, x * x + 1 + rng.randrange(1000)) for x in (rng.randrange(-4000, 4000) for _ in range(20))]
    layers = []
    for _ in range(1000):
        radius = 10 ** 6 * (rng.randrange(10) + 1) / 10
        t = rng.uniform(0, 2 * math.pi)
        layers.append((round(radius * math.cos(t)), round(radius * math.sin(t))))
    line = [(i - 500000, 0) for i in range(10 ** 6)]
    two = [(i, 0) for i in range(50000)] + [(i, 2 * i + 7) for i in range(50000)]
    rng.shuffle(two)
    arc = [(25000 + round(10 ** 6 * math.cos(t)), -10 ** 6 + round(10 ** 6 * math.sin(t)))
           for t in (math.pi / 2 + (j - 9.5) * 0.004 for j in range(20))]
    base = [(rng.randrange(1000), rng.randrange(1000)) for _ in range(30)]
    return [
        ("parabola of 10^4 in shuffled order, one point inside placed first", [(10, 150)] + parabola, (5000,)),
        ("the same with 20 points inside placed first", inside + parabola, (5000, 10000)),
        ("10^3 points of a circle", circle_points(1000, 10 ** 6, 1), None),
        ("10^5 points of a circle", circle_points(100000, 10 ** 8, 2), (50000,)),
        ("10^3 points on 10 nested circles", layers, None),
        ("a line of 10^6 points, three off it", line + [(0, 5), (3, -7), (-2, 9)], (5,)),
        ("two lines of 5*10^4 points, 20 on an arc above", two + arc, (9, 10, 11, 12)),
        ("1000 copies drawn from 30 points", [base[rng.randrange(30)] for _ in range(1000)], (10,)),
    ]


def bench_structured(b, tmp, out, before, limit):
    rows = []
    for name, pts, ks in structured_cases():
        path = tmp / "structured.in"
        if ks is None:
            path.write_text(instance_text(len(pts), 0, pts))
            largest, _ = largest_of(b, path)
            ks = (largest, largest - 1, largest - 2)
        for k in ks:
            path.write_text(instance_text(len(pts), k, pts))
            ours, answer, old, ratio = compare_row(b, path, before, limit)
            rows.append([name, len(pts), k, answer, fmt(ours), old, ratio])
    table("Solver, structured and degenerate inputs", ["instance", "n", "k", "answer", "ours (ms)", "before (ms)",
                                                       "before / ours"], rows, out, "solver_structured")

    # One instance in four orders, at k = L.
    rows = []
    pts = uniform_points(200, 4242)
    cx = sum(x for x, _ in pts) / len(pts)
    cy = sum(y for _, y in pts) / len(pts)
    spread = lambda p: (p[0] - cx) ** 2 + (p[1] - cy) ** 2
    orders = [("random", pts), ("sorted by x", sorted(pts)), ("outside first", sorted(pts, key=spread, reverse=True)),
              ("inside first", sorted(pts, key=spread))]
    path = tmp / "order.in"
    path.write_text(instance_text(len(pts), 0, pts))
    largest, _ = largest_of(b, path)
    for name, ordered in orders:
        path.write_text(instance_text(len(ordered), largest, ordered))
        ours, answer, old, ratio = compare_row(b, path, before, limit)
        rows.append([name, largest, answer, fmt(ours), old, ratio])
    table("Solver, 200 uniform points at k = L in four orders", ["order", "k", "answer", "ours (ms)", "before (ms)",
                                                                 "before / ours"], rows, out, "solver_orders")

    # Large n, modest k.
    rows = []
    for n in (5000, 10000):
        pts = uniform_points(n, 900 + n)
        for k in (20, 30, 40, 60):
            path = tmp / "large.in"
            path.write_text(instance_text(n, k, pts))
            ours, answer, old, ratio = compare_row(b, path, before, limit)
            rows.append([n, k, answer, fmt(ours), old, ratio])
    table("Solver, uniform points at large n and modest k", ["n", "k", "answer", "ours (ms)", "before (ms)",
                                                            "before / ours"], rows, out, "solver_large_modest")


def lanes_largest(b, path):
    """The largest convex subset of an instance file, by the table (sixteen roots a pass)."""
    return int(subprocess.run([b / "bench/largest_convex_cli", "--lanes"], stdin=open(path), capture_output=True,
                              text=True).stdout.split()[0])


def single_answer(cmd, path, timeout):
    """(seconds, first line) of one run, or (None, "timeout")."""
    t, _, status, head = run_once(cmd, path, timeout)
    return (t, head.split(b"\n")[0].decode()) if status == 0 else (None, "timeout")


def before_cell(before, path, before_limit):
    """The earlier build's time on an instance, ">LIMIT" where it ran out, "-" with no earlier build."""
    if not before:
        return "-"
    old = single_answer([before], path, before_limit)[0]
    return fmt(old) if old else f">{before_limit * 1000:.0f}"


def bench_hard_near(b, tmp, out, before, limit, before_limit):
    """k from L + 1 down to L - 3 where the search had no answer: the families at n = 1500 to 5000."""
    cases = [(family, 2000) for family in ("uniform", "gaussian", "clustered", "ring", "circles", "dented")]
    cases += [("lattice", 1600), ("uniform", 1500), ("uniform", 3000), ("gaussian", 3000), ("ring", 3000),
              ("uniform", 5000), ("gaussian", 5000)]
    rows = []
    for family, n in cases:
        pts = random_points.points(family, n, 1)
        path = tmp / "hard_near.in"
        path.write_text(instance_text(n, 0, pts))
        largest = lanes_largest(b, path)
        no_time = None
        for k in range(largest + 1, largest - 4, -1):
            path.write_text(instance_text(n, k, pts))
            ours, answer = single_answer([b / "solver/convex_subset"], path, limit)
            if k == largest + 1:
                no_time = ours
            rows.append([family, n, largest, k, answer, fmt(ours),
                         f"{ours / no_time:.1f}" if ours and no_time else "-", before_cell(before, path, before_limit)])
    table("Solver, k from the largest convex subset L + 1 down to L - 3 (tools/random_points.py FAMILY N K 1)",
          ["family", "n", "L", "k", "answer", "ours (ms)", "ours / ours at L + 1", "before (ms)"],
          rows, out, "solver_hard_near")


def bench_large_modest(b, tmp, out, before, limit, before_limit):
    """Uniform points in a square of side 10^9 at large n and modest k, and near-convex sets with points inside first."""
    rows = []

    def measure(name, pts, k):
        path = tmp / "large.in"
        path.write_text(instance_text(len(pts), k, pts))
        t, rss, status, head = run_once([b / "solver/convex_subset"], path, limit)
        answer = head.split(b"\n")[0].decode() if status == 0 else "timeout"
        # A run stopped at its limit leaves no peak of its own (the time
        # wrapper is stopped with it): none is shown.
        rows.append([name, len(pts), k, answer, fmt(t if status == 0 else None), f"{rss:.0f}" if status == 0 else "-",
                     before_cell(before, path, before_limit)])

    for n, ks in ((20000, (90, 110, 125)), (100000, (150, 175, 200)), (1000000, (150, 175, 250, 300))):
        rng = random.Random(n)
        pts = [(rng.randrange(10 ** 9), rng.randrange(10 ** 9)) for _ in range(n)]
        for k in ks:
            measure("uniform in [0, 10^9)^2", pts, k)
    pts = gaussian_points(100000, 1)
    for k in (125, 150):
        measure("Gaussian, deviation 1000", pts, k)
    pts = near_convex_points("circle", 10 ** 4, "anywhere", 3)
    n = len(pts)
    for k in (100, 1000, n // 5, n // 2, n * 7 // 10):
        measure("a circle of radius 10^9, 20 points inside first", pts, k)
    table("Solver, large n at modest k, and a near-convex set with points inside placed first",
          ["instance", "n", "k", "answer", "ours (ms)", "ours peak (MiB)", "before (ms)"], rows, out,
          "solver_large_modest_k")


def near_convex_points(curve, n, placement, seed):
    """20 points inside placed first, then n points of a curve in shuffled order: a circle of radius 10^9 (rounded,
    at random angles, repeats dropped) or the parabola y = x^2 for x in [-n/2, n/2). The inside points lie anywhere
    inside (within 0.9 of the radius, or below the parabola's top) or near the curve's vertex (the circle's lowest
    point)."""
    rng = random.Random(seed)
    inside = []
    if curve == "circle":
        radius = 10 ** 9
        pts = list({(round(radius * math.cos(a)), round(radius * math.sin(a)))
                    for a in (rng.uniform(0, 2 * math.pi) for _ in range(n))})
        rng.shuffle(pts)
        while len(inside) < 20:
            if placement == "anywhere":
                x, y = rng.uniform(-radius, radius), rng.uniform(-radius, radius)
                if x * x + y * y < (0.9 * radius) ** 2:
                    inside.append((round(x), round(y)))
            else:
                x = rng.uniform(-radius / 50, radius / 50)
                inside.append((round(x), round(-math.sqrt(radius * radius - x * x) + rng.uniform(radius / 10 ** 4,
                                                                                                 radius / 100))))
    else:
        half = n // 2
        xs = list(range(-half, n - half))
        rng.shuffle(xs)
        pts = [(x, x * x) for x in xs]
        top = min(half * half, (n - half - 1) ** 2)
        while len(inside) < 20:
            if placement == "anywhere":
                x = rng.randrange(-half + 1, n - half - 1)
                if x * x + 1 < top:
                    inside.append((x, rng.randrange(x * x + 1, top)))
            else:
                x = rng.randrange(-50, 51)
                inside.append((x, x * x + 1 + rng.randrange(100)))
    return inside + pts


def bench_near_convex(b, tmp, out, before, limit, before_limit):
    """Near-convex sets with 20 points inside placed first, at k from 100 to 0.7 n, three seeds."""
    rows = []
    path = tmp / "near_convex.in"
    for curve, n in (("circle", 10 ** 4), ("parabola", 10 ** 4), ("parabola", 9 * 10 ** 4)):
        for placement in ("anywhere", "vertex"):
            for seed in (1, 2, 3):
                pts = near_convex_points(curve, n, placement, seed)
                m = len(pts)
                for k in (100, 1000, m // 5, m // 2, m * 7 // 10):
                    path.write_text(instance_text(m, k, pts))
                    t, answer = single_answer([b / "solver/convex_subset"], path, limit)
                    rows.append([curve, m, placement, seed, k, answer, fmt(t), before_cell(before, path, before_limit)])
    table("Solver, near-convex sets with 20 points inside placed first (bench/run_bench.py near_convex_points)",
          ["curve", "n", "inside", "seed", "k", "answer", "ours (ms)", "before (ms)"], rows, out,
          "solver_near_convex")


def forms_of(line):
    """The forms column of a seqgen_phases line: "draw AVX-512 F; scan chosen; ..."."""
    steps = line[:line.index(" rounds ")].split(None, 1)[1]
    return "; ".join(part.strip() for part in re.split(r"\s{2,}", steps) if part.strip())


def bench_seqgen_phases(b, out):
    """Where a large N's time goes: the rounds, the tail, the walk and output, against the draw floor."""
    rows = []
    for n in (10 ** 8, 990000000, 999999998):
        lines = subprocess.run([b / "bench/seqgen_phases", "1", str(n)], capture_output=True,
                               text=True).stdout.splitlines()
        floor = {line.split()[2].rstrip(","): float(line.split()[-6]) for line in lines if line.startswith("draw floor")}
        for line in lines:
            if line.startswith("draw floor"):
                continue
            fields = line.split()
            seconds = [float(fields[i + 1]) for i, f in enumerate(fields) if f in ("rounds", "tail", "walk+output")]
            total = sum(seconds)
            rows.append([n, fields[0], *[f"{s:.2f}" for s in seconds], f"{total:.2f}",
                         f"{min(floor.values()):.2f}", f"{total / min(floor.values()):.1f}", forms_of(line)])
    table("Generator, the phases of a large N against the draw floor (bench/seqgen_phases)",
          ["N", "kernels", "rounds (s)", "tail (s)", "walk and output (s)", "total (s)", "draw floor (s)",
           "total / floor", "forms"], rows, out, "seqgen_phases")


def pipe_run(cmd, repeat):
    """Median seconds of `cmd | wc -c`, the whole pipeline."""
    times = []
    for _ in range(repeat):
        start = time.perf_counter()
        subprocess.run(" ".join(f"'{c}'" for c in cmd) + " | wc -c", shell=True, stdout=subprocess.DEVNULL)
        times.append(time.perf_counter() - start)
    return statistics.median(times)


# A throw-away prototype of the same procedure (single thread, standard
# library only) measured on this machine class: the anchor for "the floor".
PROTOTYPE_SECONDS = {10 ** 7: 0.12, 10 ** 8: 0.84, 990000000: 24.0, 999999998: 76.0}


def bench_seqgen_against(b, out, before, before_max):
    """seqgen against an earlier build, to /dev/null and through a pipe.

    The three commands run in turn, round after round, and each ratio is the
    median of its rounds' ratios: the machine's speed for this memory-bound
    work drifts over minutes, and a ratio of runs taken minutes apart would
    measure the drift.
    """
    rows = []
    for n in (10 ** 7, 10 ** 8, 990000000, 999999998):
        repeat = 5 if n <= 10 ** 8 else 3 if n <= before_max else 1
        ours_cmd = [b / "generator/seqgen", "1", str(n)]
        ours, old, piped, rss = [], [], [], 0.0
        for _ in range(repeat):
            seconds, peak, _, _ = run_once(ours_cmd, capture=False)
            ours.append(seconds)
            rss = max(rss, peak)
            if before and n <= before_max:
                old.append(run_once([before, "1", str(n)], capture=False)[0])
            if n <= 10 ** 8:
                piped.append(pipe_run(ours_cmd, 1))
        med = statistics.median
        rows.append([n, f"{med(ours):.3f}", f"{med(old):.3f}" if old else "-",
                     f"{med(o / t for o, t in zip(old, ours)):.2f}" if old else "-",
                     f"{med(piped):.3f}" if piped else "-",
                     f"{med(p / t for p, t in zip(piped, ours)):.2f}" if piped else "-", f"{rss:.0f}",
                     f"{PROTOTYPE_SECONDS[n]:.2f}", repeat])
    table("Generator, seqgen 1 N against the earlier build",
          ["N", "ours (s)", "before (s)", "before / ours", "ours, piped to wc -c (s)", "pipe / null", "ours peak (MiB)",
           "prototype (s)", "rounds"], rows, out, "seqgen_before")


def bench_seqgen(b, out, counts, plain_counts):
    rows = []
    for n in counts:
        repeat = 3 if n <= 10 ** 8 else 1
        ours, rss, _ = median_run([b / "generator/seqgen", "1", str(n)], repeat=repeat, capture=False)
        size = int(subprocess.run(f"'{b / 'generator/seqgen'}' 1 {n} | wc -c", shell=True,
                                  capture_output=True, text=True).stdout)
        floor = subprocess.run([b / "bench/seqgen_floor", "1", str(n), str(size)], capture_output=True, text=True)
        outputs, draw, _, write, _ = floor.stdout.split()
        if n in plain_counts:
            if n >= 10 ** 8:
                print(f"bench: the plain generator at N = {n} takes about 200 s and 4.6 GB of memory "
                      "(--no-plain-1e8 skips it)", file=sys.stderr, flush=True)
            plain, plain_rss, _ = median_run([b / "bench/plain_seqgen", "1", str(n)], repeat=1 if n >= 10 ** 8 else 3,
                                             capture=False)
            plain_cells = [f"{plain:.2f}", f"{plain_rss:.0f}", f"{plain / ours:.0f}"]
        else:
            plain_cells = ["-", "-", "-"]
        rows.append([n, f"{ours:.3f}", f"{rss:.0f}", *plain_cells, f"{float(draw):.3f}", f"{float(write):.3f}", outputs])
        family = "seqgen 1 N"
        SERIES.extend([(family, n, "ours", ours), (family, n, "floor: draw + write", float(draw) + float(write))])
        if n in plain_counts:
            SERIES.append((family, n, "plain", plain))
    table("Generator, seqgen 1 N to /dev/null",
          ["N", "ours (s)", "ours peak (MiB)", "plain (s)", "plain peak (MiB)", "plain / ours",
           "floor: draw (s)", "floor: write (s)", "MT outputs"], rows, out, "seqgen")


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--build", type=Path, default=Path("build/release"))
    ap.add_argument("--out", type=Path, default=None)
    ap.add_argument("--only", choices=["solver", "scale", "bounds", "near", "structured", "hard", "hard-near", "large",
                                       "convex", "seqgen", "phases"],
                    default=None)
    ap.add_argument("--before-seqgen", type=Path, default=None, help="an earlier seqgen to compare with")
    ap.add_argument("--before-seqgen-max", type=int, default=990000000,
                    help="largest N to run the earlier seqgen for (999999998 takes it over ten minutes)")
    ap.add_argument("--before-bound", type=Path, default=None,
                    help="an earlier bench/largest_convex_cli to compare the exact bound with")
    ap.add_argument("--before", type=Path, default=None,
                    help="an earlier convex_subset to compare the hard and degenerate cases with")
    ap.add_argument("--before-limit", type=float, default=60.0, help="seconds before a run is stopped")
    ap.add_argument("--plain-limit", type=float, default=10.0, help="seconds before the plain solver is stopped")
    ap.add_argument("--no-plain-1e8", action="store_true",
                    help="skip the plain seqgen at N = 10^8 (about 200 s and 4.6 GB of memory)")
    args = ap.parse_args()
    b = args.build.resolve()
    out = (args.out or b / "bench").resolve()
    out.mkdir(parents=True, exist_ok=True)
    with tempfile.TemporaryDirectory() as tmp_name:
        tmp = Path(tmp_name)
        if args.only in (None, "solver"):
            bench_uniform(b, tmp, out, args.plain_limit)
            bench_parabola(b, tmp, out)
            bench_reading(b, tmp, out)
        if args.only in (None, "scale"):
            before = args.before.resolve() if args.before else None
            bench_hard(b, tmp, out, before, args.before_limit)
            bench_degenerate(b, tmp, out, before, args.before_limit)
            bench_lattice(b, tmp, out, before, args.before_limit)
        if args.only in (None, "bounds"):
            bench_bounds(b, tmp, out, args.before.resolve() if args.before else None,
                         args.before_bound.resolve() if args.before_bound else None, args.before_limit)
        if args.only in (None, "near"):
            bench_near_largest(b, tmp, out, args.before.resolve() if args.before else None, args.before_limit)
        if args.only in (None, "structured"):
            bench_structured(b, tmp, out, args.before.resolve() if args.before else None, args.before_limit)
        if args.only in (None, "hard", "hard-near"):
            before = args.before.resolve() if args.before else None
            bench_hard_near(b, tmp, out, before, args.before_limit, min(args.before_limit, 10.0))
        if args.only in (None, "hard", "large"):
            bench_large_modest(b, tmp, out, args.before.resolve() if args.before else None, args.before_limit,
                               min(args.before_limit, 10.0))
        if args.only in (None, "hard", "convex"):
            bench_near_convex(b, tmp, out, args.before.resolve() if args.before else None,
                              min(args.before_limit, 10.0), min(args.before_limit, 3.0))
        if args.only in (None, "phases"):
            bench_seqgen_phases(b, out)
        if args.only in (None, "seqgen"):
            plain = {10 ** 6, 10 ** 7} | (set() if args.no_plain_1e8 else {10 ** 8})
            bench_seqgen(b, out, [10 ** 6, 10 ** 7, 10 ** 8, 999999999], plain)
            if args.before_seqgen:
                bench_seqgen_against(b, out, args.before_seqgen.resolve(), args.before_seqgen_max)
    with open(out / "series.csv", "w", newline="") as f:
        w = csv.writer(f)
        w.writerow(["family", "n", "program", "seconds"])
        w.writerows(SERIES)


if __name__ == "__main__":
    main()
