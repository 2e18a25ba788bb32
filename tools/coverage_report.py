#!/usr/bin/env python3
"""Coverage report of a test run built with clang's source-based coverage.

Merges the raw profiles the tests left, writes an HTML report, prints one line
per source directory (lines, functions, branches covered) and the functions of
those directories that no test reached.

    coverage_report.py --llvm-profdata P --llvm-cov C --profiles DIR --out DIR \
        --source ROOT --dirs solver generator -- BINARY...
"""

import argparse
import json
import shutil
import subprocess
import sys
from collections import defaultdict
from pathlib import Path


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--llvm-profdata", required=True)
    ap.add_argument("--llvm-cov", required=True)
    ap.add_argument("--profiles", type=Path, required=True)
    ap.add_argument("--out", type=Path, required=True)
    ap.add_argument("--source", type=Path, required=True)
    ap.add_argument("--dirs", nargs="+", required=True)
    ap.add_argument("binaries", nargs="+")
    args = ap.parse_args()

    raw = sorted(args.profiles.glob("*.profraw"))
    if not raw:
        sys.exit(f"no profiles in {args.profiles}: run the tests of the coverage preset first")
    args.out.mkdir(parents=True, exist_ok=True)
    merged = args.out / "tests.profdata"
    subprocess.run([args.llvm_profdata, "merge", "-sparse", "-o", merged, *raw], check=True)
    # The next test run starts afresh (profiles of an older build would not match).
    for path in raw:
        path.unlink()

    objects = [args.binaries[0]] + [x for b in args.binaries[1:] for x in ("-object", b)]
    sources = [str(args.source / d) for d in args.dirs]
    html = args.out / "html"
    shutil.rmtree(html, ignore_errors=True)
    subprocess.run([args.llvm_cov, "show", "-format=html", f"-output-dir={html}", f"-instr-profile={merged}",
                    "-show-line-counts-or-regions", *objects, *sources], check=True)
    exported = subprocess.run([args.llvm_cov, "export", f"-instr-profile={merged}", *objects, *sources],
                              check=True, capture_output=True, text=True).stdout
    data = json.loads(exported)["data"][0]

    totals = defaultdict(lambda: defaultdict(lambda: [0, 0]))
    for f in data["files"]:
        rel = Path(f["filename"]).resolve().relative_to(args.source.resolve())
        for kind in ("lines", "functions", "branches"):
            s = f["summary"][kind]
            totals[rel.parts[0]][kind][0] += s["covered"]
            totals[rel.parts[0]][kind][1] += s["count"]
    lines = []
    for d in args.dirs:
        cells = []
        for kind in ("lines", "functions", "branches"):
            covered, count = totals[d][kind]
            cells.append(f"{kind} {100 * covered / count if count else 100:.1f}% ({covered}/{count})")
        lines.append(f"{d}/: " + ", ".join(cells))

    unreached = set()
    for fn in data["functions"]:
        if fn["count"] == 0:
            rel = Path(fn["filenames"][0]).resolve().relative_to(args.source.resolve())
            if rel.parts[0] in args.dirs:
                unreached.add((str(rel), fn["name"]))
    names = subprocess.run(["c++filt"], input="\n".join(n for _, n in sorted(unreached)), capture_output=True,
                           text=True).stdout.splitlines() if unreached and shutil.which("c++filt") else \
        [n for _, n in sorted(unreached)]
    lines.append(f"functions no test reaches: {len(unreached)}")
    lines += [f"  {path}: {name}" for (path, _), name in zip(sorted(unreached), names)]
    text = "\n".join(lines) + "\n"
    (args.out / "summary.txt").write_text(text)
    print(text, end="")
    print(f"HTML report: {html / 'index.html'}")


if __name__ == "__main__":
    main()
