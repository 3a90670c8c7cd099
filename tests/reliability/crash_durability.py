#!/usr/bin/env python3
"""Crash durability of the store: kill a saving game at random moments and look at what is left.

    crash_durability.py TESSALY [--kills N] [--seed S] [--max-delay SECONDS]
                        [--background-every SECONDS] [--keep DIR]

Each round starts the game headless on one data folder, shared by all rounds:

    TESSALY sim --bot greedy --games 1000000 --restart --resume --background-every B
                --print-saves --seed <S * 1000 + round> --data-dir DIR

so it plays, restarts in place after every game over (a restart saves the rate prompt's count,
a game over with a new best saves "TopScore"), and goes to the background and back every B
seconds of game time (--background-every, 1 by default: that saves the store and writes the
eight reminders to its file, and takes them out again). After a random
delay (0.05 s to --max-delay) the round kills it with SIGKILL; every other round aims at a save
instead: it kills the game the moment the 1st to 5th save has printed that it begins, so that
kills land inside commits. Then, on a copy of the store (so
that the next round meets the journal the kill left behind, as a restarted game would):

  - SQLite's integrity check must pass;
  - every value whose save had returned ({"saved":...} printed) must be there, unless a later save
    of that key had begun ({"saving":...}) and so may have reached the file too;
  - the save the kill caught in flight reached the file whole or not at all;
  - nothing may have been moved aside as unusable;
  - the next round's game must have read at its start ({"loaded":...}) every value the file held;
  - the game it resumed ({"resumed":...}) must be the saved game the file held, cell by cell (and
    none when the file held none: a game over removes it).

Exits 1 at the first round that fails, keeping the data folder and naming it; prints a summary
line at the end: rounds, saves acknowledged, kills that fell inside a save, time.
"""
import argparse
import json
import os
import random
import shutil
import signal
import sqlite3
import subprocess
import sys
import tempfile
import threading
import time


def read_lines(stream, sink, kill_at_saving=None, proc=None):
    """Collects the lines; with kill_at_saving, kills proc as soon as that many saves began."""
    begun = 0
    for line in stream:
        sink.append(line)
        if kill_at_saving and line.startswith('{"saving"'):
            begun += 1
            if begun == kill_at_saving:
                proc.send_signal(signal.SIGKILL)


def stored_values(db_copy):
    """The integrity verdict and the prefs table of a copy of the store."""
    con = sqlite3.connect(db_copy)
    try:
        verdict = con.execute("PRAGMA integrity_check").fetchone()[0]
        rows = {}
        tables = {r[0] for r in con.execute("SELECT name FROM sqlite_master WHERE type='table'")}
        if "prefs" in tables:
            for key, kind, ival, sval in con.execute("SELECT key, type, ival, sval FROM prefs"):
                rows[key] = ival if kind == 0 else sval
        return verdict, rows
    finally:
        con.close()


def copy_store(data, scratch):
    for name in os.listdir(scratch):
        os.remove(os.path.join(scratch, name))
    for suffix in ("", "-wal", "-shm"):
        source = os.path.join(data, "prefs.sqlite3" + suffix)
        if os.path.exists(source):
            shutil.copy2(source, os.path.join(scratch, "prefs.sqlite3" + suffix))
    return os.path.join(scratch, "prefs.sqlite3")


SAVED_GAME = "SavedGame"


def compare_resumed(saved_text, resumed):
    """What differs between the saved game the file held and the game that was resumed."""
    if saved_text is None:
        return [] if resumed is None else [f"the game resumed {resumed}, but the file held none"]
    if resumed is None:
        return ["the file held a saved game, but the game started new"]
    saved = json.loads(saved_text)
    problems = []
    cells = lambda game: {(p["row"], p["column"]): (p["level"], p["stamp"]) for p in game["pieces"]}
    held_cells, got_cells = cells(saved), cells(resumed)
    for at in sorted(set(held_cells) | set(got_cells)):
        if held_cells.get(at) != got_cells.get(at):
            problems.append(f"the resumed game has {got_cells.get(at)} at {at}, the saved game "
                            f"{held_cells.get(at)}")
    for key in sorted(set(saved) | set(resumed)):
        if key != "pieces" and saved.get(key) != resumed.get(key):
            problems.append(f"the resumed game has {key} {resumed.get(key)!r}, the saved game "
                            f"{saved.get(key)!r}")
    return problems


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("tessaly")
    parser.add_argument("--kills", type=int, default=200)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--max-delay", type=float, default=3.0)
    parser.add_argument("--background-every", type=float, default=1.0)
    parser.add_argument("--keep", help="data folder to use and keep (default: a temporary one)")
    args = parser.parse_args()

    rng = random.Random(args.seed)
    data = args.keep or tempfile.mkdtemp(prefix="tessaly-crash-")
    scratch = tempfile.mkdtemp(prefix="tessaly-crash-copy-")
    os.makedirs(data, exist_ok=True)
    acked = {}  # key -> the value of its latest save that returned
    saves = in_save = resumes = 0
    held = None  # what the file held after the previous kill
    started = time.monotonic()

    for round_no in range(args.kills):
        command = [args.tessaly, "sim", "--bot", "greedy", "--games", "1000000", "--restart",
                   "--resume", "--background-every", str(args.background_every), "--print-saves",
                   "--seed", str(args.seed * 1000 + round_no), "--data-dir", data]
        proc = subprocess.Popen(command, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                text=True, bufsize=1)
        lines, errors = [], []
        aim = rng.randint(1, 5) if round_no % 2 else None
        readers = [threading.Thread(target=read_lines, args=(proc.stdout, lines, aim, proc)),
                   threading.Thread(target=read_lines, args=(proc.stderr, errors))]
        for reader in readers:
            reader.start()
        delay = rng.uniform(0.05, args.max_delay)
        try:
            ended_early = proc.wait(timeout=delay if not aim else max(delay, 10 * args.max_delay))
        except subprocess.TimeoutExpired:
            ended_early = None
        if ended_early == -signal.SIGKILL:
            ended_early = None  # killed at a save
        proc.send_signal(signal.SIGKILL)
        proc.wait()
        for reader in readers:
            reader.join()
        if ended_early is not None:
            print(f"crash_durability: round {round_no}: the game ended by itself with code "
                  f"{ended_early}: {''.join(errors)[-2000:]}")
            return 1

        pending = {}  # the save that had begun and not returned when the kill came
        loaded = None  # what the game read from the store at its start
        resumed = False  # the game it resumed (False: it had not started yet)
        for line in lines:
            event = json.loads(line)
            if "loaded" in event:
                loaded = event["loaded"]
            elif "resumed" in event:
                resumed = event["resumed"]
            elif "saving" in event:
                pending = dict(event["saving"])
            elif "saved" in event:
                acked.update(event["saved"])
                saves += 1
                pending = {}
        in_save += 1 if pending else 0

        problems = []
        # The game read what the previous kill left in the file, every key of it.
        if loaded is not None and held is not None:
            for key, value in held.items():
                if loaded.get(key) != value:
                    problems.append(f"the game read {key} as {loaded.get(key)!r} at its start, "
                                    f"but the file held {value!r}")
        # The game it resumed is the saved game the file held, cell by cell.
        if resumed is not False and held is not None:
            problems += compare_resumed(held.get(SAVED_GAME), resumed)
            resumes += 1 if resumed else 0
        verdict, stored = stored_values(copy_store(data, scratch))
        held = stored
        if verdict != "ok":
            problems.append(f"integrity check: {verdict}")
        for key, value in acked.items():
            have = stored.get(key)
            if have == value:
                continue
            if key in pending and have == pending[key]:
                continue  # the save in flight reached the file
            problems.append(f"{key} is {have!r}, but {value!r} was saved"
                            + (f" (and {pending[key]!r} was being saved)" if key in pending else ""))
        # A save is one transaction: the one in flight reached the file whole or not at all.
        changing = [k for k in pending if pending[k] != acked.get(k)]
        arrived = [k for k in changing if stored.get(k) == pending[k]]
        if arrived and len(arrived) != len(changing):
            problems.append(f"the save in flight reached the file in part: {arrived} of {changing}")
        aside = [n for n in os.listdir(data) if ".corrupt-" in n]
        if aside:
            problems.append(f"the store was moved aside as unusable: {aside}")
        if problems:
            print(f"crash_durability: round {round_no} FAILED (data kept in {data}):")
            for p in problems:
                print(f"crash_durability:   {p}")
            return 1
        # What the kill caught in flight and reached the file is now what the store holds.
        for key in pending:
            acked[key] = stored.get(key)

    seconds = time.monotonic() - started
    print(f"crash_durability: ok: {args.kills} kills, {saves} saves acknowledged, "
          f"{in_save} kills inside a save, {resumes} games resumed as saved, {seconds:.0f} s; "
          f"store holds {len(acked)} saved keys")
    if not args.keep:
        shutil.rmtree(data, ignore_errors=True)
    shutil.rmtree(scratch, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
