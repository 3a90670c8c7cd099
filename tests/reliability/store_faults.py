#!/usr/bin/env python3
"""The store's faults: each gives its one log line, and the game plays on.

    store_faults.py TESSALY [CASE...]

Cases (all by default):
  garbage      prefs.sqlite3 (and its journal) replaced by garbage before the game starts
  read-only    the data folder is read-only (a read-only mount; needs root, or a plain folder
               without write permission for another user)
  full         the disk is full before the game starts, and frees while it runs (a small tmpfs;
               needs root)
  full-later   the disk fills while the game runs, and frees again later (a small tmpfs; needs root)
  read-only-journal  a read-only folder (a read-only mount; needs root) holding the journal of a
               run that was killed
  replaced     the store deleted, or written over in place, while the game runs
  out-of-range  "TopScore" stored as -3794967296 (beyond the game's integers), then a greedy
               game of 13,140 points: one line, and the store then holds 13140
  not-utf8     a saved game holding the byte 0xFF: `--print-saves` prints it (as U+FFFD), its
               set-aside copy too, run after run
  held         another program holds the store (BEGIN EXCLUSIVE), in rollback-journal and in
               WAL mode: the game starts within a second, five moves take well under 5 s, one
               line says so, and once the other program lets go a save writes what was kept

Each case drives `TESSALY sim --scenario - --check --data-dir DIR` through a pipe: it earns points,
ends a game (which saves "TopScore"), sends the game to the background and back (which saves the
store), restarts from the game-over panel and places a piece. It checks that the store wrote
exactly one error line and no error line came twice, that the game went on (the piece lies on the board after the restart),
that no invariant broke, that a store that cannot be written to still gives the game the best
score it holds, and, where the disk allows it, what the store holds afterwards. A case
that cannot be set up here (no root for a mount) says so and is skipped. Exits 1 when a case
failed.
"""
import json
import os
import sqlite3
import subprocess
import sys
import tempfile
import time

EARN = [
    {"cmd": "board", "rows": ["11...", ".....", ".....", ".....", "....."]},
    {"cmd": "offer", "single": 1},
    {"cmd": "drag", "from": "offer", "to": [0, 2]},
    {"cmd": "wait", "seconds": 1},
    {"cmd": "board", "rows": ["1212.", "21212", "12121", "21212", "12121"]},
    {"cmd": "offer", "single": 4},
    {"cmd": "drag", "from": "offer", "to": [0, 4]},
    {"cmd": "wait", "seconds": 1},
]
PLAY_ON = [
    {"cmd": "pause", "paused": True},
    {"cmd": "pause", "paused": False},
    {"cmd": "click", "on": "restart"},
    {"cmd": "wait", "seconds": 1},
    {"cmd": "drag", "from": "offer", "to": [2, 2]},
    {"cmd": "wait", "seconds": 1},
]


class Game:
    """One run of the simulator, driven line by line."""

    def __init__(self, tessaly, data_dir):
        self.proc = subprocess.Popen(
            [tessaly, "sim", "--scenario", "-", "--check", "--seed", "1", "--data-dir", data_dir],
            stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True,
            bufsize=1)
        self.lines = []

    def send(self, commands):
        """Runs the commands and returns the state after them."""
        for command in commands + [{"cmd": "state"}]:
            self.proc.stdin.write(json.dumps(command) + "\n")
        self.proc.stdin.flush()
        while True:
            line = self.proc.stdout.readline()
            if not line:
                raise RuntimeError("the game ended early: " + self.proc.stderr.read())
            event = json.loads(line)
            self.lines.append(event)
            if "state" in event:
                return event["state"]

    def finish(self):
        self.proc.stdin.close()
        rest = self.proc.stdout.read().splitlines()
        self.lines += [json.loads(line) for line in rest if line.strip()]
        err = self.proc.stderr.read()
        return self.proc.wait(), err

    def errors(self):
        return [e["text"] for e in self.lines if e.get("event") == "log" and e["level"] == "error"]


def store_errors(game, store):
    """The store's own lines (the reminders and the analytics sink keep tables in its file too)."""
    return [t for t in game.errors() if store in t and ("preferences" in t or "The store" in t)]


def stored_best(tessaly, data_dir):
    game = Game(tessaly, data_dir)
    state = game.send([])
    game.finish()
    return state["best"]


def play(tessaly, data_dir, before_earning=None):
    game = Game(tessaly, data_dir)
    game.start = game.send([])
    if before_earning:
        before_earning()
    over = game.send(EARN)
    after = game.send(PLAY_ON)
    code, err = game.finish()
    return game, over, after, code, err


def check_play(name, game, over, after, code, err, store, best_before=None):
    problems = []
    if code != 0:
        problems.append(f"exit code {code}: {err.strip()}")
    lines = store_errors(game, store)
    if len(lines) != 1:
        problems.append(f"{len(lines)} error lines from the store, not 1: {lines}")
    errors = game.errors()
    repeated = sorted({t for t in errors if errors.count(t) > 1})
    if repeated:
        problems.append(f"error lines said more than once: {repeated}")
    if not over.get("gameOver") or over.get("score") != 30:
        problems.append(f"the game did not end with 30 points: {over}")
    # The restart deals from wherever the game's random source stands, so any piece will do.
    if after.get("board", [""] * 3)[2][2:3] in ("", "."):
        problems.append(f"the game did not go on after the restart: {after.get('board')}")
    if best_before is not None and game.start.get("best") != best_before:
        problems.append(f"the game began with a best of {game.start.get('best')}, not the "
                        f"{best_before} the store holds")
    print(f"store_faults: {name}: " + ("ok; " + lines[0] if not problems else "FAILED"))
    for p in problems:
        print(f"store_faults: {name}:   {p}")
    return not problems


def is_root():
    return os.geteuid() == 0


def mount(*args):
    return subprocess.run(["mount", *args], capture_output=True, text=True).returncode == 0


def umount(path):
    subprocess.run(["umount", path], capture_output=True)


def fill(folder):
    """Fills the file system of folder to the last byte (files "filler" and "filler2")."""
    for name, size in (("filler", 4096), ("filler2", 1)):
        fd = os.open(os.path.join(folder, name), os.O_WRONLY | os.O_CREAT | os.O_TRUNC)
        try:
            while True:
                os.write(fd, b"\0" * size)
        except OSError:
            pass
        finally:
            os.close(fd)


def kept_whole(name, tessaly, data):
    """After a fault: the store still holds its best of 30, and nothing was moved aside."""
    aside = [f for f in os.listdir(data) if ".corrupt-" in f]
    best = stored_best(tessaly, data)
    if best != 30 or aside:
        print(f"store_faults: {name}:   afterwards the store holds a best of {best} (not 30), "
              f"moved aside: {aside}")
        return False
    return True


def case_garbage(tessaly, work):
    data = os.path.join(work, "garbage")
    os.makedirs(data)
    store = os.path.join(data, "prefs.sqlite3")
    with open(store, "wb") as f:
        f.write(bytes((i * 131 + 7) % 256 for i in range(5000)))
    with open(store + "-wal", "wb") as f:
        f.write(b"stale journal")
    ok = check_play("garbage", *play(tessaly, data), store)
    best = stored_best(tessaly, data)
    if best != 30:
        print(f"store_faults: garbage:   the fresh store holds a best of {best}, not 30")
        ok = False
    return ok


def case_read_only(tessaly, work):
    data = os.path.join(work, "read-only")
    os.makedirs(data)
    play(tessaly, data)  # a store of its own first, with a best of 30
    store = os.path.join(data, "prefs.sqlite3")
    if is_root():
        view = os.path.join(work, "read-only-view")
        os.makedirs(view)
        if not (mount("--bind", data, view) and mount("-o", "remount,ro,bind", view)):
            umount(view)
            print("store_faults: read-only: skipped (cannot make a read-only mount here)")
            return True
        try:
            ok = check_play("read-only", *play(tessaly, view), os.path.join(view, "prefs.sqlite3"),
                            best_before=30)
        finally:
            umount(view)
    else:
        os.chmod(data, 0o555)
        try:
            ok = check_play("read-only", *play(tessaly, data), store, best_before=30)
        finally:
            os.chmod(data, 0o755)
    return kept_whole("read-only", tessaly, data) and ok


def read_only_view(data, view):
    os.makedirs(view)
    if mount("--bind", data, view) and mount("-o", "remount,ro,bind", view):
        return True
    umount(view)
    return False


def case_read_only_journal(tessaly, work):
    """A read-only folder that still holds the journal of a run that was killed: one line for the
    store (and one for the log file), not one from each user of the store at every game over."""
    if not is_root():
        print("store_faults: read-only-journal: skipped (a read-only mount needs root)")
        return True
    data = os.path.join(work, "read-only-journal")
    game = Game(tessaly, data)
    game.send(EARN)  # a best of 30, still in the journal
    game.proc.kill()
    game.proc.wait()
    if not os.path.exists(os.path.join(data, "prefs.sqlite3-wal")):
        print("store_faults: read-only-journal: FAILED (the killed run left no journal)")
        return False
    view = os.path.join(work, "read-only-journal-view")
    if not read_only_view(data, view):
        print("store_faults: read-only-journal: skipped (cannot make a read-only mount here)")
        return True
    try:
        result = play(tessaly, view)
        ok = check_play("read-only-journal", *result, os.path.join(view, "prefs.sqlite3"),
                        best_before=30)
        others = [t for t in result[0].errors()
                  if "prefs.sqlite3" not in t and "the log file" not in t]
        if others:
            print(f"store_faults: read-only-journal:   lines of no cause of their own: {others}")
            ok = False
    finally:
        umount(view)
    return ok


def case_replaced(tessaly, work):
    """The store deleted, or written over, while the game runs: the next save notices, says so
    once, and writes the session's values to a new store."""
    ok = True
    for how in ("deleted", "written-over"):
        data = os.path.join(work, "replaced-" + how)
        store = os.path.join(data, "prefs.sqlite3")
        game = Game(tessaly, data)
        game.start = game.send([])

        def replace():
            if how == "written-over":  # in place, as a copy onto it does; its journal stays
                with open(store, "r+b") as f:
                    f.write(b"x" * 8192)
                return
            for suffix in ("", "-wal", "-shm"):
                if os.path.exists(store + suffix):
                    os.remove(store + suffix)

        over = game.send(EARN[:4])  # 30 points, not yet saved
        replace()
        over = game.send(EARN[4:])  # the game over saves its best
        after = game.send(PLAY_ON)
        code, err = game.finish()
        name = "replaced (" + how + ")"
        ok = check_play(name, game, over, after, code, err, store) and ok
        best = stored_best(tessaly, data)
        if best != 30:
            print(f"store_faults: {name}:   the new store holds a best of {best}, not 30")
            ok = False
    return ok


def case_out_of_range(tessaly, work):
    """A best beyond the game's integers is repaired with one line: the game's own best wins."""
    data = os.path.join(work, "out-of-range")
    store = os.path.join(data, "prefs.sqlite3")
    play(tessaly, data)  # a store of its own first
    db = sqlite3.connect(store)
    with db:
        db.execute("UPDATE prefs SET ival = -3794967296 WHERE key = 'TopScore'")
    db.close()
    run = subprocess.run([tessaly, "sim", "--bot", "greedy", "--games", "1", "--seed", "2",
                          "--data-dir", data], capture_output=True, text=True, timeout=300)
    games = [json.loads(line) for line in run.stdout.splitlines() if line.startswith('{"game"')]
    with open(os.path.join(data, "tessaly.log"), errors="replace") as log:
        errors = [line.split("] ", 2)[-1].strip() for line in log if "[error]" in line]
    problems = []
    if run.returncode != 0 or not games:
        problems.append(f"exit code {run.returncode}: {run.stderr.strip()[-300:]}")
    elif games[0]["score"] != 13140:
        problems.append(f"the game of seed 2 made {games[0]['score']} points, not 13140")
    if len(errors) != 1 or "TopScore -3794967296" not in errors[0]:
        problems.append(f"not one line naming the value: {errors}")
    db = sqlite3.connect(store)
    best = db.execute("SELECT ival FROM prefs WHERE key = 'TopScore'").fetchone()
    db.close()
    if not best or best[0] != 13140:
        problems.append(f"the store holds a best of {best}, not 13140")
    if stored_best(tessaly, data) != 13140:
        problems.append("the next start does not show a best of 13140")
    if any(".corrupt-" in f for f in os.listdir(data)):
        problems.append("the store was moved aside")
    print("store_faults: out-of-range: " + ("ok; " + errors[0]
                                            if not problems else "FAILED"))
    for p in problems:
        print(f"store_faults: out-of-range:   {p}")
    return not problems


def case_not_utf8(tessaly, work):
    """Stored text that is not UTF-8 never stops a tool that prints what the store holds."""
    data = os.path.join(work, "not-utf8")
    store = os.path.join(data, "prefs.sqlite3")
    play(tessaly, data)
    db = sqlite3.connect(store)
    with db:
        db.execute("INSERT OR REPLACE INTO prefs (key, type, ival, sval) VALUES "
                   "('SavedGame', 1, NULL, CAST(x'7b2276657273696f6e223a22ff227d' AS TEXT))")
    db.close()
    problems = []
    for run_number in (1, 2):  # the second finds the copy the first set aside
        run = subprocess.run([tessaly, "sim", "--bot", "greedy", "--games", "1", "--resume",
                              "--print-saves", "--data-dir", data],
                             capture_output=True, text=True, timeout=300)
        if run.returncode != 0:
            problems.append(f"run {run_number}: exit code {run.returncode}: {run.stderr.strip()}")
            continue
        lines = [json.loads(line) for line in run.stdout.splitlines()]
        loaded = lines[0].get("loaded", {}) if lines else {}
        text = loaded.get("SavedGame" if run_number == 1 else "SavedGameSetAside", "")
        if "\ufffd" not in text:
            problems.append(f"run {run_number}: the loaded line shows {text!r}")
    print("store_faults: not-utf8: " + ("ok" if not problems else "FAILED"))
    for p in problems:
        print(f"store_faults: not-utf8:   {p}")
    return not problems


HOLDER = """
import sqlite3, sys
db = sqlite3.connect(sys.argv[1], isolation_level=None)
if sys.argv[2] == "rollback":
    db.execute("PRAGMA journal_mode = DELETE")
db.execute("BEGIN EXCLUSIVE")
print("held", flush=True)
sys.stdin.read()
db.execute("ROLLBACK")
"""
FIVE_MOVES = [cmd for cell in ([0, 0], [2, 2], [4, 4], [0, 4], [4, 0])
              for cmd in ({"cmd": "drag", "from": "offer", "to": cell},
                          {"cmd": "wait", "seconds": 1})]


def case_held(tessaly, work):
    """Another program holds the store while the game starts and plays: the start and every save
    give up quickly, the values stay in memory, one line says so, and the first save once the
    other program lets go writes them."""
    ok = True
    for mode in ("rollback", "wal"):
        name = f"held ({mode})"
        data = os.path.join(work, "held-" + mode)
        store = os.path.join(data, "prefs.sqlite3")
        play(tessaly, data)  # a store of its own first, with a best of 30
        # How long a start takes here with nothing held (a sanitizer build on a busy machine).
        launched = time.monotonic()
        free = Game(tessaly, data)
        free.send([])
        baseline = time.monotonic() - launched
        free.finish()
        holder = subprocess.Popen([sys.executable, "-c", HOLDER, store, mode], text=True,
                                  stdin=subprocess.PIPE, stdout=subprocess.PIPE)
        holder.stdout.readline()
        launched = time.monotonic()
        game = Game(tessaly, data)
        game.start = game.send([])
        started = time.monotonic() - launched
        moved = game.send(FIVE_MOVES)
        played = time.monotonic() - launched
        # Going to the background saves, and says at once that the store could not be written.
        game.send([{"cmd": "pause", "paused": True}, {"cmd": "pause", "paused": False}])
        holder.stdin.close()
        holder.wait()
        game.send([{"cmd": "pause", "paused": True}, {"cmd": "pause", "paused": False}])
        code, err = game.finish()
        problems = []
        if code != 0:
            problems.append(f"exit code {code}: {err.strip()}")
        if started - baseline > 1.0:
            problems.append(f"the start took {started:.2f} s ({baseline:.2f} s with nothing held)")
        if played - started > 2.5:
            problems.append(f"five moves took {played - started:.2f} s")
        if game.start.get("best") != 30:
            problems.append(f"the game began with a best of {game.start.get('best')}, not 30")
        lines = [t for t in game.errors() if store in t]
        if len(lines) != 1:
            problems.append(f"{len(lines)} error lines naming the store, not 1: {lines}")
        others = [t for t in game.errors() if store not in t]
        if others:
            problems.append(f"other error lines: {others}")
        db = sqlite3.connect(store)
        row = db.execute("SELECT sval FROM prefs WHERE key = 'SavedGame'").fetchone()
        db.close()
        saved = json.loads(row[0]) if row else {}
        if saved.get("score") != moved.get("score"):
            problems.append(f"once free, the store got a saved game of {saved.get('score')} "
                            f"points, not the game's {moved.get('score')}")
        print(f"store_faults: {name}: " + (f"ok; start {started:.2f} s ({baseline:.2f} s with "
                                           f"nothing held), five moves done at {played:.2f} s; "
                                           f"{lines[0]}" if not problems else "FAILED"))
        for p in problems:
            print(f"store_faults: {name}:   {p}")
        ok = ok and not problems
    return ok


def small_disk(work, name):
    data = os.path.join(work, name)
    os.makedirs(data)
    if not is_root() or not mount("-t", "tmpfs", "-o", "size=1m", "tmpfs", data):
        print(f"store_faults: {name}: skipped (a small tmpfs needs root and mount)")
        return None
    return data


def fills_and_frees(name, tessaly, work, fill_before_start):
    """The disk full before the game starts, or from just after; it frees while the game runs."""
    data = small_disk(work, name)
    if not data:
        return True
    try:
        store = os.path.join(data, "prefs.sqlite3")
        if fill_before_start:
            Game(tessaly, data).finish()  # a store of its own, without a best
            fill(data)
        game = Game(tessaly, data)
        game.start = game.send([])
        if not fill_before_start:
            fill(data)
        over = game.send(EARN)
        after = game.send(PLAY_ON)
        # Room again: the next save puts everything kept in memory on disk (a store that could not
        # be opened at the start, but was read whole, is opened then).
        for filler in ("filler", "filler2"):
            os.remove(os.path.join(data, filler))
        game.send([{"cmd": "pause", "paused": True}, {"cmd": "pause", "paused": False}])
        code, err = game.finish()
        ok = check_play(name, game, over, after, code, err, store)
        best = stored_best(tessaly, data)
        if best != 30:
            print(f"store_faults: {name}:   once there was room the store kept {best}, not 30")
            ok = False
        return ok
    finally:
        umount(data)


def case_full(tessaly, work):
    return fills_and_frees("full", tessaly, work, fill_before_start=True)


def case_full_later(tessaly, work):
    return fills_and_frees("full-later", tessaly, work, fill_before_start=False)


CASES = {"garbage": case_garbage, "read-only": case_read_only, "full": case_full,
         "full-later": case_full_later, "read-only-journal": case_read_only_journal,
         "replaced": case_replaced, "held": case_held,
         "out-of-range": case_out_of_range, "not-utf8": case_not_utf8}


def main():
    if len(sys.argv) < 2:
        print(__doc__)
        return 2
    tessaly = sys.argv[1]
    names = sys.argv[2:] or list(CASES)
    ok = True
    with tempfile.TemporaryDirectory(prefix="tessaly-store-faults-") as work:
        for name in names:
            ok = CASES[name](tessaly, work) and ok
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
