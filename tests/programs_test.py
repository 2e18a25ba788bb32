#!/usr/bin/env python3
"""The two programs run as a user runs them: standard output, standard error
and exit status, including bad input, a full disk and a closed pipe."""

import os
import signal
import resource
import subprocess
import sys
import unittest
from pathlib import Path

SOLVER = SEQGEN = ""
EXAMPLES = Path(os.environ.get("CONVEX_EXAMPLES", Path(__file__).resolve().parent.parent / "examples"))
VECTORS = Path(os.environ.get("CONVEX_VECTORS", ""))
SANITIZED = os.environ.get("CONVEX_SANITIZED", "0") in ("1", "ON", "TRUE", "true")


def run(args, stdin=b"", stdout=subprocess.PIPE, argv0=None, **kwargs):
    return subprocess.run(args, input=stdin, stdout=stdout, stderr=subprocess.PIPE,
                          executable=args[0] if argv0 else None, timeout=120, **kwargs)


def solve(text):
    return run([SOLVER], text.encode() if isinstance(text, str) else text)


class SolverAnswers(unittest.TestCase):
    CASES = [
        ("cap: first five of twenty for k=4", "20 4\n0 0 4 0 1 1 0 4 4 4" + " 9 9" * 15,
         "Yes\n0 0\n4 0\n4 4\n0 4\n"),
        ("no cap for k=7", "8 7\n" + " ".join(f"{x} {x * x}" for x in range(8)),
         "Yes\n0 0\n1 1\n2 4\n3 9\n4 16\n5 25\n6 36\n"),
        ("n=2, k=3", "2 3\n0 0 1 1\n", "No\n"),
        ("n=0, k=5", "0 5\n", "No\n"),
        ("k=1", "3 1\n5 6 7 8 9 9\n", "Yes\n5 6\n"),
        ("k=2, lower first", "2 2\n3 9 1 2\n", "Yes\n1 2\n3 9\n"),
        ("k=2, equal points", "2 2\n4 4 4 4\n", "Yes\n4 4\n4 4\n"),
        ("k=0: the empty set", "3 0\n1 1 2 2 3 3\n", "Yes\n"),
        ("k=0, n=0", "0 0", "Yes\n"),
        ("collinear cap, answer after it (n=7, k=3)", "7 3\n0 0 1 1 2 2 3 3 9 0 4 4 0 9\n",
         "Yes\n0 0\n9 0\n1 1\n"),
        ("all on a line", "6 3\n" + " ".join(f"{t} {2 * t}" for t in range(6)), "No\n"),
        ("extreme triangle stays counterclockwise", "3 3\n-2147483648 0 2147483647 0 0 2147483647\n",
         "Yes\n-2147483648 0\n2147483647 0\n0 2147483647\n"),
        ("every white-space byte, CRLF", "3\r\n3\t0 0\v4 0\f0 4\r\n", "Yes\n0 0\n4 0\n0 4\n"),
        ("input after the points is ignored", "3 3 0 0 1 0 0 1 not a number", "Yes\n0 0\n1 0\n0 1\n"),
        ("plus signs and leading zeros", "+3 +03 -0 +0 0001 -00 0 1", "Yes\n0 0\n1 0\n0 1\n"),
        ("k = 2147483647", "3 2147483647 0 0 1 0 0 1", "No\n"),
    ]

    def test_answers(self):
        for name, stdin, stdout in self.CASES:
            with self.subTest(name):
                r = solve(stdin)
                self.assertEqual((r.returncode, r.stdout.decode(), r.stderr), (0, stdout, b""))

    def test_examples(self):
        inputs = sorted(EXAMPLES.glob("*.in"))
        self.assertTrue(inputs, EXAMPLES)
        for path in inputs:
            with self.subTest(path.name):
                r = solve(path.read_bytes())
                self.assertEqual(r.returncode, 0, r.stderr)
                self.assertEqual(r.stdout, path.with_suffix(".out").read_bytes())

    def test_deep_search_on_a_parabola(self):
        # k = n = 90000: one long descent, far deeper than any call stack.
        n = 90000
        text = f"{n} {n}\n" + "\n".join(f"{x} {x * x}" for x in range(-45000, 45000)) + "\n"
        r = solve(text)
        self.assertEqual(r.returncode, 0, r.stderr)
        lines = r.stdout.decode().splitlines()
        self.assertEqual(lines[0], "Yes")
        self.assertEqual(len(lines), n + 1)
        self.assertEqual(lines[1], "0 0")  # the lowest corner comes first
        inside = text.replace(f"{n} {n}\n", f"{n + 1} {n + 1}\n0 5\n", 1)
        r = solve(inside)
        self.assertEqual((r.returncode, r.stdout), (0, b"No\n"))


class SolverErrors(unittest.TestCase):
    CASES = [
        ("empty input", "", "input is empty"),
        ("n alone", "5", "input ends before k"),
        ("n not a number", "five 3", 'n: expected an integer, got "five"'),
        ("n too large", "2147483648 3", 'n: "2147483648" is outside the 32-bit range'),
        ("negative n", "-1 3", "n is negative (-1)"),
        ("negative k", "3 -2 0 0 1 1 2 2", "k is negative (-2)"),
        ("k not a number", "3 1e3", 'k: expected an integer, got "1e3"'),
        ("two signs", "--5 3", 'n: expected an integer, got "--5"'),
        ("a lone sign", "3 - 0 0", 'k: expected an integer, got "-"'),
        ("a comma", "3 3 1,2 0 0", 'point 1 of 3: x: expected an integer, got "1,2"'),
        ("bad x", "3 3\n0 0\n0x10 1\n2 2", 'point 2 of 3: x: expected an integer, got "0x10"'),
        ("bad y", "3 3\n0 0\n1 1.5\n2 2", 'point 2 of 3: y: expected an integer, got "1.5"'),
        ("coordinate out of range", "3 3\n0 0\n1 -2147483649\n2 2", "point 2 of 3: y: \"-2147483649\" is outside"),
        ("points missing in the capped part", "5 4\n0 0 1 0 2 0", "input ends before point 4 of 5"),
        ("y missing", "3 3\n0 0 1", "input ends inside point 2 of 3 (y is missing)"),
        ("points missing after a collinear cap", "7 3\n0 0 1 1 2 2", "input ends before point 4 of 7"),
        ("huge n, three points", "2147483647 7\n0 0 1 0 0 1", "input ends before point 4 of 2147483647"),
        ("a 10^6-digit number", "3 " + "7" * 1000000, "is outside the 32-bit range"),
        ("a NUL byte", b"3 3\n0 0\n1\x002 1\n2 2", 'point 2 of 3: x: expected an integer, got "1\\x002"'),
        ("a byte-order mark", b"\xef\xbb\xbf3 3\n0 0 1 0 0 1", 'n: expected an integer, got "\\xEF\\xBB\\xBF3"'),
        ("a forgotten k", "5\n0 0\n1 0\n0 1\n1 1\n2 2\n",
         "input ends inside point 5 of 5 (y is missing); n and k were read as 5 and 0"),
    ]

    def test_errors(self):
        for name, stdin, message in self.CASES:
            with self.subTest(name):
                r = solve(stdin)
                err = r.stderr.decode()
                self.assertEqual(r.returncode, 1, name)
                self.assertEqual(r.stdout, b"", name)
                self.assertTrue(err.startswith("convex_subset: "), err)
                self.assertEqual(err.count("\n"), 1, err)
                self.assertIn(message, err)

    def test_endless_bad_input_is_refused_at_once(self):
        # A byte 0 is no part of a number: the first token is refused at its
        # first byte, although no white space ever ends it.
        with open("/dev/zero", "rb") as zero:
            r = subprocess.run([SOLVER], stdin=zero, capture_output=True, timeout=20)
        self.assertEqual((r.returncode, r.stdout), (1, b""))
        self.assertEqual(r.stderr.decode(), 'convex_subset: n: expected an integer, got "' + "\\x00" * 24 + '..."\n')

    @unittest.skipUnless(Path("/dev/full").exists(), "needs /dev/full")
    def test_full_disk(self):
        with open("/dev/full", "wb") as full:
            r = run([SOLVER], b"3 3 0 0 1 0 0 1", stdout=full)
        self.assertEqual(r.returncode, 1)
        self.assertRegex(r.stderr.decode(), r"^convex_subset: cannot write standard output: .+\n$")


    def test_closed_pipe_is_quiet(self):
        # Killed by SIGPIPE as filters are; status 1 when SIGPIPE is ignored.
        for ignore_sigpipe, status in ((False, -signal.SIGPIPE), (True, 1)):
            with self.subTest(ignore_sigpipe=ignore_sigpipe):
                read_end, write_end = os.pipe()
                os.close(read_end)
                r = run([SOLVER], b"3 3 0 0 1 0 0 1", stdout=write_end, restore_signals=not ignore_sigpipe)
                os.close(write_end)
                self.assertEqual(r.stderr, b"")
                self.assertEqual(r.returncode, status)


class SolverOptions(unittest.TestCase):
    def test_help_and_version(self):
        for args in (["--help"], ["--indices", "--help"]):
            with self.subTest(args=args):
                r = run([SOLVER] + args, b"not an instance")
                self.assertEqual((r.returncode, r.stderr), (0, b""))
                self.assertTrue(r.stdout.startswith(b"Usage: convex_subset"), r.stdout)
                self.assertIn(b"Exit status", r.stdout)
        r = run([SOLVER, "--version"])
        self.assertEqual((r.returncode, r.stderr), (0, b""))
        self.assertRegex(r.stdout.decode(), r"^convex_subset \d+\.\d+\.\d+\n$")

    def test_other_arguments_are_usage_errors(self):
        # Nothing is read: the instance comes from standard input only.
        for args, named in ((["examples/x.in"], '"examples/x.in"'), (["-x"], '"-x"'), (["--bogus"], '"--bogus"'),
                            (["-h"], '"-h"'), (["--progress", "extra"], '"extra"'), ([""], '""'),
                            (["\x1b[2J"], '"\\x1B[2J"')):
            with self.subTest(args=args):
                r = run([SOLVER] + args, b"3 3 0 0 1 0 0 1")
                err = r.stderr.decode()
                self.assertEqual((r.returncode, r.stdout), (2, b""), err)
                self.assertEqual(err.count("\n"), 1, err)
                self.assertTrue(err.startswith("convex_subset: "), err)
                self.assertIn(named, err)
                self.assertIn("standard input", err)
                self.assertIn("--help", err)

    def test_indices(self):
        # The first answer's corners in the printed order, as input indices:
        # repeated points are told apart by them.
        square = "6 4\n1 1\n0 0\n4 0\n0 0\n0 4\n4 4\n"
        r = run([SOLVER, "--indices"], square.encode())
        self.assertEqual((r.returncode, r.stdout, r.stderr), (0, b"Yes\n2\n5\n4\n0\n", b""))
        self.assertEqual(solve(square).stdout, b"Yes\n4 0\n4 4\n0 4\n1 1\n")
        r = run([SOLVER, "--indices"], b"5 3\n0 0\n0 0\n4 0\n0 4\n9 9\n")
        self.assertEqual(r.stdout, b"Yes\n0\n2\n3\n")
        for text, out in (("2 2 3 3 3 3", b"Yes\n0\n1\n"), ("2 2 5 5 1 1", b"Yes\n1\n0\n"), ("3 0 1 1 2 2 3 3", b"Yes\n"),
                          ("3 3 0 0 1 1 2 2", b"No\n")):
            with self.subTest(text=text):
                self.assertEqual(run([SOLVER, "--indices"], text.encode()).stdout, out)

    def test_progress(self):
        # Every stage on standard error; the answer on standard output is the
        # same bytes as without it.
        text = "200 28\n" + "\n".join(f"{(i * 7919) % 1000} {(i * 104729) % 997}" for i in range(200)) + "\n"
        plain = solve(text)
        r = run([SOLVER, "--progress"], text.encode())
        self.assertEqual((r.returncode, r.stdout), (0, plain.stdout))
        lines = r.stderr.decode().splitlines()
        self.assertTrue(all(line.startswith("convex_subset: ") for line in lines), lines)
        self.assertIn("plain scan", lines[0])
        self.assertTrue(lines[-1].endswith("answer: " + plain.stdout.decode().split()[0]), lines)

    @unittest.skipUnless(Path("/dev/full").exists(), "needs /dev/full")
    def test_help_to_a_full_disk(self):
        with open("/dev/full", "wb") as full:
            r = run([SOLVER, "--help"], stdout=full)
        self.assertEqual(r.returncode, 1)
        self.assertRegex(r.stderr.decode(), r"^convex_subset: cannot write standard output: .+\n$")

class GeneratorRuns(unittest.TestCase):
    def test_usage(self):
        for args in ([], ["5"]):
            with self.subTest(args=args):
                r = run([SEQGEN] + args)
                self.assertEqual((r.returncode, r.stdout, r.stderr.decode()),
                                 (255, b"", f"Usage: {SEQGEN} SEED N\n"))
        # The name exactly as invoked.
        r = subprocess.run(["my-gen", "1"], executable=SEQGEN, capture_output=True)
        self.assertEqual((r.returncode, r.stderr), (255, b"Usage: my-gen SEED N\n"))

    def test_same_arguments_same_bytes(self):
        a, b = run([SEQGEN, "5", "0"]), run([SEQGEN, "5", "0"])
        self.assertEqual(a.stdout, b.stdout)
        first, second = (int(v) for v in a.stdout.split()[1:])
        self.assertLess(first, second)
        self.assertEqual(run([SEQGEN, "5", "3", "extra", "args"]).stdout, run([SEQGEN, "5", "3"]).stdout)

    def test_lenient_arguments(self):
        same = [(["-1", "10"], ["4294967295", "10"]), (["4294967296", "4"], ["0", "4"]),
                (["-4294967297", "6"], ["4294967295", "6"]), (["18446744073709551617", "6"], ["1", "6"]),
                (["1" + "0" * 40, "3"], [str(10 ** 40 % 2 ** 32), "3"]), (["\t\n -0005junk", " +0"], ["-5", "0"]),
                (["  12xyz", "+4z"], ["12", "4"]), (["", ""], ["0", "0"]), (["abc", "-"], ["0", "0"])]
        for left, right in same:
            with self.subTest(left=left):
                self.assertEqual(run([SEQGEN] + left).stdout, run([SEQGEN] + right).stdout)

    def test_errors(self):
        for n in ["1000000000", "-3", "99999999999999999999", "-4294967295"]:
            with self.subTest(n=n):
                r = run([SEQGEN, "1", n])
                self.assertEqual((r.returncode, r.stdout), (1, b""))
                self.assertEqual(r.stderr.decode(), f'seqgen: N "{n}" is outside the range -2 to 999999999\n')

    def test_reference_vectors(self):
        files = sorted((VECTORS / "seqgen").glob("seqgen_*_*.out"))
        self.assertTrue(files, f"no reference vectors in {VECTORS}")
        for path in files:
            seed, n = path.stem.split("_")[1:]
            with self.subTest(path.name):
                self.assertEqual(run([SEQGEN, seed, n]).stdout, path.read_bytes())

    @unittest.skipUnless(Path("/dev/full").exists(), "needs /dev/full")
    def test_full_disk(self):
        with open("/dev/full", "wb") as full:
            r = run([SEQGEN, "1", "100"], stdout=full)
        self.assertEqual(r.returncode, 1)
        self.assertRegex(r.stderr.decode(), r"^seqgen: cannot write standard output: .+\n$")

    def test_closed_pipe_is_quiet(self):
        for ignore_sigpipe, status in ((False, -signal.SIGPIPE), (True, 1)):
            with self.subTest(ignore_sigpipe=ignore_sigpipe):
                p = subprocess.Popen([SEQGEN, "1", "50000000"], stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                     restore_signals=not ignore_sigpipe)
                head = p.stdout.read(100)
                p.stdout.close()
                err = p.stderr.read()
                p.stderr.close()
                p.wait(timeout=120)
                self.assertEqual(len(head), 100)
                self.assertEqual(err, b"")
                self.assertEqual(p.returncode, status)

    @unittest.skipIf(SANITIZED, "sanitizers reserve far more address space")
    def test_whole_range_in_bounded_memory(self):
        # Every value of the range, under a 256 MiB address-space limit.
        limit = 256 << 20
        def limit_memory():
            resource.setrlimit(resource.RLIMIT_AS, (limit, limit))
        p = subprocess.Popen([SEQGEN, "1", "999999999"], stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                             preexec_fn=limit_memory)
        head = p.stdout.read(64)
        size = len(head)
        tail = b""
        while chunk := p.stdout.read(1 << 20):
            size += len(chunk)
            tail = (tail + chunk)[-64:]
        p.stdout.close()
        status = p.wait(timeout=600)
        err = p.stderr.read()
        p.stderr.close()
        self.assertEqual((status, err), (0, b""))
        self.assertTrue(head.startswith(b"999999999 0 2\n4 6 8 "), head)
        self.assertTrue(tail.endswith(b" 999999997 999999999\n"), tail)
        # d digits for the 9 * 10^(d-1) values of d digits, 0 and 10^9; separators.
        digits = sum(d * 9 * 10 ** (d - 1) for d in range(1, 10)) + 1 + 10
        self.assertEqual(size, len("999999999 ") + digits + 1000000001)


if __name__ == "__main__":
    SOLVER, SEQGEN = sys.argv[1], sys.argv[2]
    unittest.main(argv=sys.argv[:1], verbosity=1)
