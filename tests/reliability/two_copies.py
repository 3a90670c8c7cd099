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
  spoiled-lock      with a folder, or a dangling link, where the lock file should be: the first
                    desktop start says so in one line and plays; a second one says the game is
                    already open and exits 1
  message-box       a second desktop start on a display (an Xvfb of its own) shows its line in a
                    window titled "Tessaly" too (skipped without Xvfb and xwininfo)

Exits 1 when a case failed.
"""
import argparse
import fcntl
import json
import os
import shutil
import signal
import sqlite3
import subprocess
import sys
import tempfile
import time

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
        run = desktop(tessaly, data, "--frames", "1")
        run.stderr = run.communicate(timeout=60)[1]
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


def desktop(tessaly, data, *args, display=None):
    """A desktop start on data: on SDL's dummy driver, or on the display given."""
    env = dict(os.environ)
    for name in ("DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"):
        env.pop(name, None)
    if display:
        env["DISPLAY"] = display
    else:
        env["SDL_VIDEODRIVER"] = "dummy"
    # A session of its own: SDL shows a message box from a child process, which goes with it.
    return subprocess.Popen([tessaly, "--data-dir", data, *args], stdout=subprocess.PIPE,
                            stderr=subprocess.PIPE, text=True, env=env, start_new_session=True)


def wait_for(check, seconds):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        if check():
            return True
        time.sleep(0.05)
    return False


def log_lines(data, level="[error]"):
    try:
        with open(os.path.join(data, "tessaly.log"), errors="replace") as log:
            return [line.strip() for line in log if level in line]
    except OSError:
        return []


def case_spoiled_lock(tessaly, work):
    ok = True
    for spoil in ("folder", "dangling-link"):
        name = f"spoiled-lock ({spoil})"
        data = os.path.join(work, "spoiled-" + spoil)
        os.makedirs(data)
        lock = os.path.join(data, "tessaly.lock")
        if spoil == "folder":
            os.mkdir(lock)
        else:
            os.symlink(os.path.join(data, "nowhere"), lock)
        first = desktop(tessaly, data, "--quit-after", "4")
        if not wait_for(lambda: log_lines(data, "First frame"), 30):
            first.kill()
            if "no desktop window" in first.communicate()[1]:
                print(f"two_copies: {name}: skipped (this build has no desktop window)")
                return True
        second = desktop(tessaly, data, "--frames", "1")
        _, err = second.communicate(timeout=60)
        first.communicate(timeout=60)
        problems = []
        lines = [line for line in err.splitlines() if line.strip()]
        # (The first copy's window comes to the front: the second may say so after its line.)
        if second.returncode != 1 or not lines or "already open" not in lines[0]:
            problems.append(f"the second start exited {second.returncode}, saying {lines}")
        if first.returncode != 0:
            problems.append(f"the first start exited {first.returncode}")
        said = [line for line in log_lines(data) if "tessaly.lock" in line]
        if len(said) != 1:
            problems.append(f"the first start said {said} about the lock file, not one line")
        ok = report(name, problems, said[0] if said else "") and ok
    return ok


def case_message_box(tessaly, work):
    if not shutil.which("Xvfb") or not shutil.which("xwininfo"):
        print("two_copies: message-box: skipped (needs Xvfb and xwininfo)")
        return True
    data = os.path.join(work, "message-box")
    os.makedirs(data)
    server = subprocess.Popen(["Xvfb", "-displayfd", "1", "-screen", "0", "640x480x24",
                               "-nolisten", "tcp"], stdout=subprocess.PIPE,
                              stderr=subprocess.DEVNULL, text=True)
    display = ":" + server.stdout.readline().strip()
    problems = []
    try:
        with open(os.path.join(data, "tessaly.lock"), "w") as held:
            fcntl.flock(held, fcntl.LOCK_EX | fcntl.LOCK_NB)
            second = desktop(tessaly, data, "--frames", "1", display=display)

            def box():
                tree = subprocess.run(["xwininfo", "-root", "-tree", "-display", display],
                                      capture_output=True, text=True).stdout
                return '"Tessaly"' in tree
            shown = wait_for(box, 20)
            alive = second.poll() is None
            if alive:
                os.killpg(second.pid, signal.SIGKILL)  # the player closing the box, and more
            _, err = second.communicate(timeout=60)
        if "no desktop window" in err:
            print("two_copies: message-box: skipped (this build has no desktop window)")
            return True
        if not shown or not alive:
            problems.append("no window titled Tessaly waited for the player")
        if "already open" not in err:
            problems.append(f"standard error does not say so: {err.strip()}")
    finally:
        server.kill()
        server.wait()
    return report("message-box", problems, "a window titled Tessaly, and the line")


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
        ok = case_spoiled_lock(args.tessaly, work) and ok
        ok = case_message_box(args.tessaly, work) and ok
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
