#!/usr/bin/env python3
"""Many copies of the game on one data folder for a while: the store is never damaged.

    many_copies.py TESSALY [--processes N] [--seconds S]

N loops (8 by default) each run `TESSALY sim --bot greedy --games 1 --data-dir DIR` again and
again for S seconds (20 by default) on one folder, as players starting and quitting the game
would, while a reader polls the store. The folder starts with a store whose settings are not
the defaults (music off, French, a best score). It passes when:

- no run wrote a line about a damaged store (unusable, moved aside, integrity), and no error
  line at all, to its standard error or to the folder's log;
- nothing was set aside: no `prefs.sqlite3.corrupt-*` file, no `prefs_aside_*` table;
- no value the reader saw ever moved backwards: the best score and every statistic only grow,
  and the settings no run changes (music, sound, language) stay as they were;
- at the end the store holds the highest score of every game played, and passes SQLite's
  integrity check.

Exits 1 when one of these does not hold.
"""
import argparse
import glob
import json
import os
import sqlite3
import subprocess
import sys
import tempfile
import threading
import time

GROWING = ["TopScore", "StatsGamesPlayed", "StatsBestScore", "StatsHighestLevel", "StatsMerges",
           "StatsLongestChain", "StatsBombsUsed", "StatsPowerupsUsed", "StatsSecondsPlayed"]
# Set before the run; no bot game changes them.
FIXED = {"Music": 0, "Sound": 1, "userlanguage": "French"}
DAMAGE = ("unusable", "moved it", "moved aside", "integrity", "malformed", "corrupt",
          "another shape", "deleted or replaced", "written over")


def read_store(path):
    """The store's values by key; None when it cannot be read at this moment."""
    try:
        db = sqlite3.connect(f"file:{path}?mode=ro", uri=True, timeout=0.05)
        try:
            rows = db.execute("SELECT key, type, ival, sval FROM prefs").fetchall()
        finally:
            db.close()
    except sqlite3.Error:
        return None
    return {key: (ival if kind == 0 else sval) for key, kind, ival, sval in rows}


def prepare(tessaly, data):
    """A store made by the game, then given settings other than the defaults."""
    subprocess.run([tessaly, "sim", "--bot", "greedy", "--games", "1", "--seed", "1000",
                    "--data-dir", data], check=True, capture_output=True, timeout=120)
    db = sqlite3.connect(os.path.join(data, "prefs.sqlite3"))
    with db:
        for key, value in FIXED.items():
            kind, ival, sval = (1, None, value) if isinstance(value, str) else (0, value, None)
            db.execute("INSERT INTO prefs (key, type, ival, sval) VALUES (?, ?, ?, ?) "
                       "ON CONFLICT (key) DO UPDATE SET type = excluded.type, "
                       "ival = excluded.ival, sval = excluded.sval", (key, kind, ival, sval))
    db.close()


class Loop(threading.Thread):
    """One player: the game started, played to its end and quit, again and again."""

    def __init__(self, tessaly, data, index, deadline):
        super().__init__(daemon=True)
        self.tessaly, self.data, self.index, self.deadline = tessaly, data, index, deadline
        self.scores, self.errors, self.runs = [], [], 0

    def run(self):
        seed = 1 + 1000 * self.index
        while time.monotonic() < self.deadline:
            run = subprocess.run([self.tessaly, "sim", "--bot", "greedy", "--games", "1",
                                  "--seed", str(seed), "--data-dir", self.data],
                                 capture_output=True, text=True, timeout=300)
            self.runs += 1
            seed += 1
            if run.returncode != 0:
                self.errors.append(f"exit {run.returncode}: {run.stderr.strip()[-300:]}")
            for line in run.stdout.splitlines():
                if line.startswith('{"game"'):
                    self.scores.append(json.loads(line)["score"])
            for line in run.stderr.splitlines():
                if '"level":"error"' in line or "[error]" in line:
                    self.errors.append(line.strip())


def poll(path, stop, seen, problems):
    """Reads the store until stop is set; every backward step goes into problems."""
    last = {}
    while not stop.is_set():
        values = read_store(path)
        if values is not None:
            seen[0] += 1
            for key in GROWING:
                if key in values and isinstance(values[key], int):
                    if key in last and values[key] < last[key]:
                        problems.append(f"{key} fell from {last[key]} to {values[key]}")
                    last[key] = values[key]  # each fall is told once
            for key, value in FIXED.items():
                if values.get(key) != value and last.get(key, value) == value:
                    problems.append(f"{key} became {values.get(key)!r}, not {value!r}")
                last[key] = values.get(key)
        time.sleep(0.01)


def main():
    parser = argparse.ArgumentParser(description="Many copies of the game on one data folder.")
    parser.add_argument("tessaly")
    parser.add_argument("--processes", type=int, default=8)
    parser.add_argument("--seconds", type=float, default=20)
    args = parser.parse_args()
    with tempfile.TemporaryDirectory(prefix="tessaly-many-copies-") as work:
        data = os.path.join(work, "shared")
        prepare(args.tessaly, data)
        store = os.path.join(data, "prefs.sqlite3")
        deadline = time.monotonic() + args.seconds
        loops = [Loop(args.tessaly, data, i, deadline) for i in range(args.processes)]
        stop, seen, fell = threading.Event(), [0], []
        reader = threading.Thread(target=poll, args=(store, stop, seen, fell), daemon=True)
        reader.start()
        for loop in loops:
            loop.start()
        for loop in loops:
            loop.join()
        stop.set()
        reader.join()

        scores = [s for loop in loops for s in loop.scores]
        runs = sum(loop.runs for loop in loops)
        problems = []
        for loop in loops:
            problems += loop.errors
        with open(os.path.join(data, "tessaly.log"), errors="replace") as log:
            problems += [line.strip() for line in log
                         if "[error]" in line or any(word in line for word in DAMAGE)]
        problems += [f"set aside: {os.path.basename(p)}"
                     for p in glob.glob(os.path.join(data, "*.corrupt-*"))]
        db = sqlite3.connect(store)
        verdict = db.execute("PRAGMA integrity_check").fetchone()[0]
        aside = db.execute("SELECT name FROM sqlite_master WHERE name LIKE 'prefs_aside_%'")
        problems += [f"table set aside: {name}" for (name,) in aside.fetchall()]
        db.close()
        if verdict != "ok":
            problems.append(f"integrity check: {verdict}")
        final = read_store(store) or {}
        if not scores:
            problems.append("no game was played")
        elif final.get("TopScore") != max(scores):
            problems.append(f"the store holds a best of {final.get('TopScore')}, not the best "
                            f"of the {len(scores)} games, {max(scores)}")
        problems += fell
    name = f"{args.processes} processes for {args.seconds:g} s"
    if problems:
        print(f"many_copies: {name}: FAILED ({runs} runs, {len(scores)} games)")
        for p in problems[:40]:
            print(f"many_copies:   {p}")
        if len(problems) > 40:
            print(f"many_copies:   ... and {len(problems) - 40} more")
        return 1
    print(f"many_copies: {name}: ok; {runs} runs, {len(scores)} games, best {max(scores)} "
          f"kept, {seen[0]} readings, no value moved backwards, nothing set aside")
    return 0


if __name__ == "__main__":
    sys.exit(main())
