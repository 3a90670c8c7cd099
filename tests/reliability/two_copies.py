#!/usr/bin/env python3
"""Two copies of the game on one data folder lose nothing.

    two_copies.py TESSALY [--bots N] [--games M]

  scenario-and-bot  a scenario run starts first (reading a best score of 0), a greedy bot then
                    plays on the same folder and stores its best, and the scenario's game ends
                    with 30 points: the store keeps the bot's best, and the scenario's game
                    learns it
  four-bots         four greedy bots (N with --bots) play three games each (M with --games) at
                    once on one folder: the store ends with the highest score of all their games
  desktop           while another process holds the folder, a second desktop start says so in
                    one line and exits 1 without opening a window

Exits 1 when a case failed.
"""
import argparse
import fcntl
import json
import os
import sqlite3
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from store_faults import EARN, Game  # noqa: E402


def stored(data, key):
    db = sqlite3.connect(os.path.join(data, "prefs.sqlite3"))
    try:
        row = db.execute("SELECT ival FROM prefs WHERE key = ?", (key,)).fetchone()
        return row[0] if row else None
    finally:
        db.close()


def bot(tessaly, data, seed, games):
    return subprocess.Popen(
        [tessaly, "sim", "--bot", "greedy", "--games", str(games), "--seed", str(seed),
         "--data-dir", data], stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)


def scores(proc):
    out, err = proc.communicate()
    if proc.returncode != 0:
        raise RuntimeError(f"a bot exited {proc.returncode}: {err.strip()}")
    return [json.loads(line)["score"] for line in out.splitlines() if '"game"' in line]


def report(name, problems, detail):
    print(f"two_copies: {name}: " + ("ok; " + detail if not problems else "FAILED"))
    for p in problems:
        print(f"two_copies: {name}:   {p}")
    return not problems


def case_scenario_and_bot(tessaly, work):
    data = os.path.join(work, "shared")
    game = Game(tessaly, data)
    start = game.send([])
    best = max(scores(bot(tessaly, data, 5, 2)))
    over = game.send(EARN)
    code, err = game.finish()
    problems = []
    if start.get("best") != 0:
        problems.append(f"the scenario began with a best of {start.get('best')}, not 0")
    if code != 0:
        problems.append(f"the scenario exited {code}: {err.strip()}")
    if over.get("score") != 30 or not over.get("gameOver"):
        problems.append(f"the scenario's game did not end with 30 points: {over}")
    if stored(data, "TopScore") != best:
        problems.append(f"the store holds {stored(data, 'TopScore')}, not the bot's best {best}")
    if over.get("best") != best:
        problems.append(f"the scenario's game shows a best of {over.get('best')}, not {best}")
    return report("scenario-and-bot", problems, f"the bot's best {best} kept over a game of 30")


def case_four_bots(tessaly, work, bots=4, games=3):
    data = os.path.join(work, "four")
    procs = [bot(tessaly, data, 1 + 40 * i, games) for i in range(bots)]
    all_scores = [s for p in procs for s in scores(p)]
    problems = []
    if stored(data, "TopScore") != max(all_scores):
        problems.append(f"the store holds {stored(data, 'TopScore')}, not the best of "
                        f"{sorted(all_scores)}")
        with open(os.path.join(data, "tessaly.log"), errors="replace") as log:
            problems += [line.strip() for line in log if "[error]" in line]
    return report("four-bots", problems,
                  f"{bots} bots, {len(all_scores)} games, best {max(all_scores)} kept")


def case_desktop(tessaly, work):
    data = os.path.join(work, "desktop")
    os.makedirs(data)
    with open(os.path.join(data, "tessaly.lock"), "w") as held:
        fcntl.flock(held, fcntl.LOCK_EX | fcntl.LOCK_NB)
        run = subprocess.run([tessaly, "--data-dir", data, "--frames", "1"], capture_output=True,
                             text=True, timeout=60, env=dict(os.environ, SDL_VIDEODRIVER="dummy"))
    if "no desktop window" in run.stderr:
        print("two_copies: desktop: skipped (this build has no desktop window)")
        return True
    lines = [line for line in run.stderr.splitlines() if line.strip()]
    problems = []
    if run.returncode != 1:
        problems.append(f"exit code {run.returncode}, not 1")
    if len(lines) != 1 or "already open" not in lines[0]:
        problems.append(f"standard error is not one line saying so: {lines}")
    return report("desktop", problems, lines[0] if lines else "")


def main():
    parser = argparse.ArgumentParser(description="Two copies of the game on one data folder.")
    parser.add_argument("tessaly")
    parser.add_argument("--bots", type=int, default=4)
    parser.add_argument("--games", type=int, default=3)
    args = parser.parse_args()
    ok = True
    with tempfile.TemporaryDirectory(prefix="tessaly-two-copies-") as work:
        ok = case_scenario_and_bot(args.tessaly, work) and ok
        ok = case_four_bots(args.tessaly, work, args.bots, args.games) and ok
        ok = case_desktop(args.tessaly, work) and ok
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
