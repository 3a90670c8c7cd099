#!/usr/bin/env python3
"""Soak: many whole games in one process, every invariant checked after every frame.

    soak.py TESSALY [--games N] [--seed S] [--restart] [--tolerance-mb MB]
            [--heap-tolerance-mb MB] [--sanitized]

Runs `TESSALY sim --bot greedy --games N --seed S --check --print-memory` (with --restart, every
game after the first starts in place through the restart control instead of a scene load) and
reads, after every tenth of the games, the process's resident memory (VmRSS) and the heap in use
that the game's line gives. TESSALY should be built with
AddressSanitizer and UBSan (make soak builds build-soak/): a leak is reported when the program
ends, any other error stops it at once.

Passes when the program ends with 0 (no broken invariant, no sanitizer error, no leak), nothing a
sanitizer writes is on standard error, and memory is flat: after the last tenth the resident
size is within --tolerance-mb (default 16 MB) and the game's heap in use within
--heap-tolerance-mb (default 1 MB), or 5 %, whichever is more, of what they were after the first
tenth. The game's heap is the heap in use less SQLite's part, which grows with the store's file
(a row of analytics a game) up to the size of its page caches, and must stay within that. Prints one
line per tenth (games, resident MB, heap MB, wall seconds) and a summary line.

With --sanitized (a build with AddressSanitizer) the resident size is shown but not checked: the
sanitizer's allocator holds back freed blocks (a quarantine of 256 MB) and keeps each size class
at the most it ever held, so its resident size climbs for thousands of games before it levels
off, whatever the program does; the heap in use, which it counts itself, is checked as always.
`make soak` therefore also runs an optimised build without sanitizers, whose resident size is
checked.
"""
import argparse
import json
import os
import subprocess
import sys
import threading
import time

# SQLite's own heap: a page cache of 2000 KiB for each of the store's connections (the store, and
# the reminders' and analytics' tables, which share its file), its statements and schemas.
SQLITE_BOUND_MB = 8.0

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
    parser.add_argument("--heap-tolerance-mb", type=float, default=1.0)
    parser.add_argument("--sanitized", action="store_true")
    args = parser.parse_args()

    command = [args.tessaly, "sim", "--bot", "greedy", "--games", str(args.games),
               "--seed", str(args.seed), "--check", "--print-memory"] + \
        (["--restart"] if args.restart else [])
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
    samples = []  # (games, resident MB, wall seconds, heap MB, SQLite's part of it in MB)
    scores = []
    summary = None
    for line in proc.stdout:
        event = json.loads(line)
        if "game" in event:
            scores.append(event["score"])
            if event["game"] % step == 0:
                samples.append((event["game"], resident_mb(proc.pid), time.monotonic() - started,
                                event.get("heap", 0) / 1048576.0,
                                event.get("storeHeap", 0) / 1048576.0))
                print(f"soak: {samples[-1][0]:6d} games  {samples[-1][1]:8.1f} MB resident  "
                      f"{samples[-1][3]:8.2f} MB heap, {samples[-1][4]:5.2f} MB of it SQLite's  "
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
    growth = heap_growth = None
    first_heap = last_heap = 0.0
    if len(samples) >= 2:
        first, last = samples[0][1], samples[-1][1]
        growth = last - first
        if not args.sanitized and growth > max(args.tolerance_mb, 0.05 * first):
            problems.append(f"memory grew by {growth:.1f} MB from game {samples[0][0]} "
                            f"to game {samples[-1][0]}")
        if any(sample[3] <= 0 for sample in samples):
            problems.append("a game's line gave no heap figure (--print-memory), so the heap "
                            "could not be checked")
        # SQLite's page cache grows with the store's file (a row of analytics a game) up to its
        # configured size; the rest is the game's own and must not grow.
        first_heap, last_heap = samples[0][3] - samples[0][4], samples[-1][3] - samples[-1][4]
        heap_growth = last_heap - first_heap
        if samples[-1][4] > SQLITE_BOUND_MB:
            problems.append(f"SQLite holds {samples[-1][4]:.2f} MB, more than its caches may "
                            f"({SQLITE_BOUND_MB} MB)")
        if heap_growth > max(args.heap_tolerance_mb, 0.05 * first_heap):
            problems.append(f"the game's heap in use grew by {heap_growth:.2f} MB from game "
                            f"{samples[0][0]} to game {samples[-1][0]}")
    wall = time.monotonic() - started
    mode = "restarts in place" if args.restart else "a scene load per game"
    if args.sanitized:
        mode += ", sanitizers"
    if problems:
        print(f"soak: FAILED ({mode}): " + "; ".join(problems))
        if errors:
            print("soak: standard error ends with:\n" + "".join(errors[-40:]))
        return 1
    mean = sum(scores) / len(scores) if scores else 0
    print(f"soak: ok ({mode}): {args.games} games in {wall:.0f} s, mean score {mean:.1f}, "
          f"memory {samples[0][1]:.1f} MB after {samples[0][0]} games and {samples[-1][1]:.1f} MB "
          f"after {samples[-1][0]} ({growth:+.1f} MB), the game's heap in use {first_heap:.2f} MB "
          f"and {last_heap:.2f} MB ({heap_growth:+.2f} MB), SQLite's {samples[0][4]:.2f} MB and "
          f"{samples[-1][4]:.2f} MB; speed {summary and summary.get('speed')}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
