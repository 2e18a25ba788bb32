#!/usr/bin/env python3
"""Turns the benchmarks' series CSV into SVG line charts, one per family.

    tools/plot_bench.py build/release/bench/series.csv -o build/release/bench

The CSV has the columns family, n, program, seconds (one row per measured
point; bench/run_bench.py writes it, in a run of over an hour). Charts
already in the output folder are kept unless --force is given. Each chart plots time against n on
log-log axes with one line per program. Python 3 standard library only.
"""

import argparse
import csv
import math
import re
import sys
from collections import defaultdict
from pathlib import Path
from xml.sax.saxutils import escape

PLOT_WIDTH, HEIGHT, LEFT, TOP, BOTTOM = 340, 360, 70, 36, 46
COLOURS = ["#1f5fbf", "#d0451b", "#2e8b57", "#8a2be2", "#b8860b", "#555555", "#c71585", "#008b8b"]


def decades(low, high):
    return list(range(math.floor(math.log10(low)), math.ceil(math.log10(high)) + 1))


def label(exponent, unit=""):
    return f"1e{exponent}{unit}" if exponent < -2 or exponent > 3 else f"{10.0 ** exponent:g}{unit}"


def chart(family, series):
    ns = [n for points in series.values() for n, _ in points]
    ts = [t for points in series.values() for _, t in points]
    nx, ny = decades(min(ns), max(ns)), decades(min(ts), max(ts))
    if len(nx) < 2:
        nx.append(nx[0] + 1)
    if len(ny) < 2:
        ny.append(ny[0] + 1)
    # Room on the right for the longest program name in the legend.
    right = 50 + 7 * max(len(program) for program in series)
    plot_w, plot_h = PLOT_WIDTH, HEIGHT - TOP - BOTTOM
    width = LEFT + plot_w + right

    def x_at(n):
        return LEFT + (math.log10(n) - nx[0]) / (nx[-1] - nx[0]) * plot_w

    def y_at(t):
        return TOP + plot_h - (math.log10(t) - ny[0]) / (ny[-1] - ny[0]) * plot_h

    out = [f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{HEIGHT}" '
           f'viewBox="0 0 {width} {HEIGHT}" font-family="sans-serif" font-size="11">',
           '<rect width="100%" height="100%" fill="white"/>',
           f'<text x="{LEFT}" y="20" font-size="13">{escape(family)}</text>']
    for e in nx:
        x = x_at(10 ** e)
        out.append(f'<line x1="{x:.1f}" y1="{TOP}" x2="{x:.1f}" y2="{TOP + plot_h}" stroke="#ddd"/>')
        out.append(f'<text x="{x:.1f}" y="{TOP + plot_h + 16}" text-anchor="middle">{label(e)}</text>')
    for e in ny:
        y = y_at(10 ** e)
        out.append(f'<line x1="{LEFT}" y1="{y:.1f}" x2="{LEFT + plot_w}" y2="{y:.1f}" stroke="#ddd"/>')
        out.append(f'<text x="{LEFT - 6}" y="{y + 4:.1f}" text-anchor="end">{label(e, " s")}</text>')
    out.append(f'<text x="{LEFT + plot_w / 2:.1f}" y="{HEIGHT - 8}" text-anchor="middle">n (log scale)</text>')
    out.append(f'<rect x="{LEFT}" y="{TOP}" width="{plot_w}" height="{plot_h}" fill="none" stroke="#333"/>')
    for i, (program, points) in enumerate(sorted(series.items())):
        colour = COLOURS[i % len(COLOURS)]
        points.sort()
        path = " ".join(f"{x_at(n):.1f},{y_at(t):.1f}" for n, t in points)
        out.append(f'<polyline points="{path}" fill="none" stroke="{colour}" stroke-width="2"/>')
        for n, t in points:
            out.append(f'<circle cx="{x_at(n):.1f}" cy="{y_at(t):.1f}" r="3" fill="{colour}"/>')
        y = TOP + 12 + 18 * i
        out.append(f'<line x1="{LEFT + plot_w + 10}" y1="{y - 4}" x2="{LEFT + plot_w + 28}" y2="{y - 4}" '
                   f'stroke="{colour}" stroke-width="2"/>')
        out.append(f'<text x="{LEFT + plot_w + 32}" y="{y}">{escape(program)}</text>')
    out.append("</svg>")
    return "\n".join(out) + "\n"


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("csv", type=Path)
    ap.add_argument("-o", "--out", type=Path, required=True, help="directory for the SVG files")
    ap.add_argument("--force", action="store_true", help="overwrite charts that are already there")
    args = ap.parse_args()
    families = defaultdict(lambda: defaultdict(list))
    try:
        with open(args.csv, newline="") as f:
            for row in csv.DictReader(f):
                n, seconds = float(row["n"]), float(row["seconds"])
                if n > 0 and seconds > 0:
                    families[row["family"]][row["program"]].append((n, seconds))
    except (OSError, KeyError, ValueError) as error:
        sys.exit(f"plot_bench: {args.csv}: {error}")
    args.out.mkdir(parents=True, exist_ok=True)
    paths = {family: args.out / f"bench_{re.sub(r'[^a-z0-9]+', '_', family.lower()).strip('_')}.svg"
             for family in families}
    existing = [str(p) for p in paths.values() if p.exists()]
    if existing and not args.force:
        sys.exit(f"plot_bench: would overwrite {', '.join(existing)} (--force to do so)")
    for family, series in families.items():
        paths[family].write_text(chart(family, series))
        print(paths[family])


if __name__ == "__main__":
    main()
