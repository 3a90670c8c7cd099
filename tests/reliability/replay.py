#!/usr/bin/env python3
"""A bot game is a function of its seed: game i of a long run replays alone.

    replay.py TESSALY TABLE GAME

TABLE holds lines of `tessaly sim --bot greedy --games 1000 --seed 1` (release build, made with
that command and a pick of its lines: the first, the last, a middle one and ones that ran long).
Runs `--games 1 --seed <seed>` for the line of game GAME and checks that it prints the same line
but for the game's number.
"""
import json
import subprocess
import sys


def main():
    tessaly, table, game = sys.argv[1], sys.argv[2], int(sys.argv[3])
    lines = [json.loads(line) for line in open(table, encoding="utf-8") if line.strip()]
    want = next((line for line in lines if line["game"] == game), None)
    if want is None:
        print(f"replay: game {game} is not in {table}")
        return 2
    out = subprocess.run([tessaly, "sim", "--bot", "greedy", "--games", "1", "--seed",
                          str(want["seed"])], capture_output=True, text=True, check=False)
    if out.returncode != 0:
        print(f"replay: the simulator ended with {out.returncode}: {out.stderr[-2000:]}")
        return 1
    got = json.loads(out.stdout.splitlines()[0])
    problems = [f"{key}: alone {got.get(key)!r}, in the long run {want.get(key)!r}"
                for key in sorted(set(want) | set(got))
                if key != "game" and got.get(key) != want.get(key)]
    if problems:
        print(f"replay: game {game} (seed {want['seed']}) does not replay alone:")
        for p in problems:
            print(f"replay:   {p}")
        return 1
    print(f"replay: game {game} (seed {want['seed']}, {want['moves']} moves) replays alone")
    return 0


if __name__ == "__main__":
    sys.exit(main())
