#!/usr/bin/env python3
"""Writes a random convex_subset instance: n, k and n points of one family.

    tools/random_points.py FAMILY N K SEED > instance.in
    tools/random_points.py uniform 1000 20 1 | convex_subset

FAMILY is one of:
  uniform    uniform in a 10000 x 10000 square
  gaussian   Gaussian around the origin, deviation 1000, rounded
  circle     on a circle of radius 10^6, rounded (nearly convex)
  dented     on a circle of radius 10^6, each pulled inward by up to R/200
  ring       uniform in a ring from 0.7 R to R, R = 10^6
  circles    on five concentric circles, radii 2 to 10 * 10^5
  lattice    a square lattice, shuffled: the first N points of a side just
             large enough
  clustered  5 to 10 Gaussian blobs
  line       a line with 1 to 3 points off it, shuffled
The same FAMILY, N and SEED always give the same points, whatever K is; the
benchmarks (bench/run_bench.py) draw their instances from these families.
Python 3 standard library only.
"""

import argparse
import math
import random
import sys


def uniform(n, rng):
    return [(rng.randrange(10000), rng.randrange(10000)) for _ in range(n)]


def gaussian(n, rng):
    return [(round(rng.gauss(0, 1000)), round(rng.gauss(0, 1000))) for _ in range(n)]


def polar(n, rng, radius_of):
    """n points at a radius radius_of(rng) each (drawn first) and a uniform angle, rounded."""
    points = []
    for _ in range(n):
        r = radius_of(rng)
        t = rng.uniform(0, 2 * math.pi)
        points.append((round(r * math.cos(t)), round(r * math.sin(t))))
    return points


def circle(n, rng, radius=10 ** 6):
    return polar(n, rng, lambda _: radius)


def dented(n, rng, radius=10 ** 6):
    return polar(n, rng, lambda rng: radius - rng.uniform(0, radius / 200))


def ring(n, rng, radius=10 ** 6):
    return polar(n, rng, lambda rng: radius * math.sqrt(rng.uniform(0.49, 1.0)))


def circles(n, rng):
    return polar(n, rng, lambda rng: 2 * 10 ** 5 * (rng.randrange(5) + 1))


def lattice(n, rng):
    side = max(1, math.isqrt(max(n - 1, 0)) + 1)
    points = [(x, y) for y in range(side) for x in range(side)]
    rng.shuffle(points)
    return points[:n]


def clustered(n, rng):
    centres = [(rng.uniform(0, 10 ** 5), rng.uniform(0, 10 ** 5), rng.uniform(1000, 5000))
               for _ in range(rng.randint(5, 10))]
    points = []
    for _ in range(n):
        x, y, spread = centres[rng.randrange(len(centres))]
        points.append((round(rng.gauss(x, spread)), round(rng.gauss(y, spread))))
    return points


def line(n, rng):
    off = min(n, rng.randint(1, 3))
    points = [(3 * t, 2 * t + 1) for t in range(n - off)]
    points += [(rng.randrange(-1000, 3 * n + 1000), rng.randrange(-1000, 2 * n + 1000)) for _ in range(off)]
    rng.shuffle(points)
    return points


FAMILIES = {f.__name__: f for f in (uniform, gaussian, circle, dented, ring, circles, lattice, clustered, line)}


def points(family, n, seed):
    return FAMILIES[family](n, random.Random(seed))


def instance_text(n, k, pts):
    return f"{n} {k}\n" + "".join(f"{x} {y}\n" for x, y in pts)


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0],
                                 formatter_class=argparse.RawDescriptionHelpFormatter,
                                 epilog="\n".join(__doc__.splitlines()[4:16]))
    ap.add_argument("family", choices=sorted(FAMILIES))
    ap.add_argument("n", type=int)
    ap.add_argument("k", type=int)
    ap.add_argument("seed", type=int)
    args = ap.parse_args()
    if args.n < 0 or args.k < 0:
        ap.error("N and K must not be negative")
    try:
        sys.stdout.write(instance_text(args.n, args.k, points(args.family, args.n, args.seed)))
    except BrokenPipeError:
        pass


if __name__ == "__main__":
    main()
