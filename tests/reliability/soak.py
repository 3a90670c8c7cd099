#!/usr/bin/env python3
"""Soak: many whole games in one process, every invariant checked after every frame.

    soak.py TESSALY [--games N] [--seed S] [--restart] [--tolerance-mb MB]

Runs `TESSALY sim --bot greedy --games N --seed S --check` (with --restart, every game after the
first starts in place through the restart control instead of a scene load) and reads the
process's resident memory (VmRSS) after every tenth of the games. TESSALY should be built with
AddressSanitizer and UBSan (make soak builds build-soak/): a leak is reported when the program
ends, any other error stops it at once.

Passes when the program ends with 0 (no broken invariant, no sanitizer error, no leak), nothing a
sanitizer writes is on standard error, and memory is flat: the resident size after the last
tenth is within --tolerance-mb (default 16 MB) or 5 % of the one after the first tenth, whichever
is more. Prints one line per tenth (games, resident MB, wall seconds) and a summary line.
"""
import argparse
import json
import os
import subprocess
import sys
import threading
import time

SANITIZER_MARKS = ("ERROR: AddressSanitizer", "ERROR: LeakSanitizer", "runtime error:",
                   "SUMMARY: UndefinedBehaviorSanitizer", "SUMMARY: AddressSanitizer")


def resident_mb(pid):
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith("VmRSS:"):
                return int(line.split()[1]) / 1024.0
    return float("nan")


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("tessaly")
    parser.add_argument("--games", type=int, default=10000)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--restart", action="store_true")
    parser.add_argument("--tolerance-mb", type=float, default=16.0)
    args = parser.parse_args()

    command = [args.tessaly, "sim", "--bot", "greedy", "--games", str(args.games),
               "--seed", str(args.seed), "--check"] + (["--restart"] if args.restart else [])
    env = dict(os.environ)
    env.setdefault("ASAN_OPTIONS", "detect_leaks=1:abort_on_error=0")
    env.setdefault("UBSAN_OPTIONS", "print_stacktrace=1")
    started = time.monotonic()
    proc = subprocess.Popen(command, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True,
                            env=env, bufsize=1)
    errors = []
    reader = threading.Thread(target=lambda: errors.extend(proc.stderr))
    reader.start()

    step = max(1, args.games // 10)
    samples = []  # (games, resident MB, wall seconds)
    scores = []
    summary = None
    for line in proc.stdout:
        event = json.loads(line)
        if "game" in event:
            scores.append(event["score"])
            if event["game"] % step == 0:
                samples.append((event["game"], resident_mb(proc.pid), time.monotonic() - started))
                print(f"soak: {samples[-1][0]:6d} games  {samples[-1][1]:8.1f} MB  "
                      f"{samples[-1][2]:8.0f} s", flush=True)
        elif "summary" in event:
            summary = event["summary"]
    code = proc.wait()
    reader.join()

    problems = []
    if code != 0:
        problems.append(f"exit code {code}")
    reports = [e.rstrip() for e in errors if any(mark in e for mark in SANITIZER_MARKS)]
    if reports:
        problems.append("sanitizer reports: " + " | ".join(reports[:5]))
    if len(scores) != args.games:
        problems.append(f"{len(scores)} games played, not {args.games}")
    growth = None
    if len(samples) >= 2:
        first, last = samples[0][1], samples[-1][1]
        growth = last - first
        if growth > max(args.tolerance_mb, 0.05 * first):
            problems.append(f"memory grew by {growth:.1f} MB from game {samples[0][0]} "
                            f"to game {samples[-1][0]}")
    wall = time.monotonic() - started
    mode = "restarts in place" if args.restart else "a scene load per game"
    if problems:
        print(f"soak: FAILED ({mode}): " + "; ".join(problems))
        if errors:
            print("soak: standard error ends with:\n" + "".join(errors[-40:]))
        return 1
    mean = sum(scores) / len(scores) if scores else 0
    print(f"soak: ok ({mode}): {args.games} games in {wall:.0f} s, mean score {mean:.1f}, "
          f"memory {samples[0][1]:.1f} MB after {samples[0][0]} games and {samples[-1][1]:.1f} MB "
          f"after {samples[-1][0]} ({growth:+.1f} MB); speed {summary and summary.get('speed')}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
