#!/usr/bin/env python3
"""Each manual page renders with groff without a single warning."""

import subprocess
import sys

failed = False
for page in sys.argv[2:]:
    r = subprocess.run([sys.argv[1], "-man", "-ww", "-z", page], capture_output=True, text=True)
    if r.returncode != 0 or r.stderr:
        print(f"{page}: groff exit {r.returncode}\n{r.stderr}", end="")
        failed = True
sys.exit(1 if failed else 0)
