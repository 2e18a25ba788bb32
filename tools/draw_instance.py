#!/usr/bin/env python3
"""Draws a convex_subset instance and its answer as an SVG picture.

    tools/draw_instance.py INSTANCE ANSWER [-o picture.svg]
    convex_subset < x.in | tools/draw_instance.py x.in - -o x.svg

INSTANCE is the solver's input (n, k, then the points); ANSWER is what the
solver printed for it; either may be "-" for standard input. An answer whose
corners are not the instance's points, or not k of them, is drawn with a
warning on standard error. Points that the cap reads first (the first 3, 5, 9 or 17
for k = 3, 4, 5, 6) are drawn filled, the rest hollow; a "Yes" answer is drawn
as a polygon with its corners numbered in output order. Python 3 standard
library only.
"""

import argparse
import sys
from xml.sax.saxutils import escape

CAP = {3: 3, 4: 5, 5: 9, 6: 17}
SIZE, MARGIN = 480, 36


def read_instance(text):
    tokens = text.split()
    if len(tokens) < 2:
        raise ValueError("an instance starts with n and k")
    n, k = int(tokens[0]), int(tokens[1])
    values = [int(t) for t in tokens[2:2 + 2 * max(n, 0)]]
    return n, k, list(zip(values[0::2], values[1::2]))


def read_answer(text):
    lines = text.splitlines()
    if not lines or lines[0] not in ("Yes", "No"):
        raise ValueError('an answer starts with "Yes" or "No"')
    return lines[0] == "Yes", [tuple(int(v) for v in line.split()) for line in lines[1:] if line.strip()]


def mismatch(k, points, found, corners):
    """Why the answer cannot be the solver's for this instance, or None."""
    if not found:
        return None
    if len(corners) != k:
        return f"{len(corners)} corners for k = {k}"
    known = set(points)
    for corner in corners:
        if len(corner) != 2 or corner not in known:
            return f"corner {' '.join(map(str, corner))} is not a point of the instance"
    return None


def svg(n, k, points, found, corners):
    capped = min(len(points), CAP.get(k, len(points)))
    xs = [p[0] for p in points] or [0]
    ys = [p[1] for p in points] or [0]
    x0, y0 = min(xs), min(ys)
    span = max(max(xs) - x0, max(ys) - y0, 1)
    scale = (SIZE - 2 * MARGIN) / span

    def at(p):  # y grows upwards in the plane, downwards in SVG
        return MARGIN + (p[0] - x0) * scale, SIZE - MARGIN - (p[1] - y0) * scale

    verdict = f"k = {k}: " + (f"Yes, {len(corners)} corners" if found else "No")
    out = [f'<svg xmlns="http://www.w3.org/2000/svg" width="{SIZE}" height="{SIZE + 24}" '
           f'viewBox="0 0 {SIZE} {SIZE + 24}" font-family="sans-serif" font-size="12">',
           f'<rect width="100%" height="100%" fill="white"/>',
           f'<text x="{MARGIN}" y="20">{escape(f"n = {n}, {verdict}; filled: the {capped} points read first")}</text>',
           f'<g transform="translate(0,24)">']
    if found and corners:
        path = " ".join(f"{x:.1f},{y:.1f}" for x, y in map(at, corners))
        out.append(f'<polygon points="{path}" fill="#cfe3ff" stroke="#1f5fbf" stroke-width="2"/>')
    for i, p in enumerate(points):
        x, y = at(p)
        style = 'fill="#222"' if i < capped else 'fill="white" stroke="#777"'
        out.append(f'<circle cx="{x:.1f}" cy="{y:.1f}" r="4" {style}/>')
    for number, p in enumerate(corners if found else [], start=1):
        x, y = at(p)
        out.append(f'<text x="{x + 6:.1f}" y="{y - 6:.1f}" fill="#1f5fbf">{number}</text>')
    out.append("</g></svg>")
    return "\n".join(out) + "\n"


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("instance", help='the instance, or "-" for standard input')
    ap.add_argument("answer", help='the answer, or "-" for standard input')
    ap.add_argument("-o", "--output", help="SVG file to write (default: standard output)")
    args = ap.parse_args()
    if args.instance == "-" and args.answer == "-":
        sys.exit("draw_instance: only one of INSTANCE and ANSWER can be standard input")

    def read(path):
        if path == "-":
            return sys.stdin.read()
        with open(path) as f:
            return f.read()

    try:
        n, k, points = read_instance(read(args.instance))
        found, corners = read_answer(read(args.answer))
    except (OSError, ValueError) as error:
        sys.exit(f"draw_instance: {error}")
    problem = mismatch(k, points, found, corners)
    if problem:
        print(f"draw_instance: warning: the answer does not belong to the instance: {problem}", file=sys.stderr)
    picture = svg(n, k, points, found, corners)
    if args.output:
        with open(args.output, "w") as f:
            f.write(picture)
    else:
        sys.stdout.write(picture)


if __name__ == "__main__":
    main()
