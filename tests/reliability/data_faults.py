#!/usr/bin/env python3
"""The game's data files gone wrong: the start is never held up and nothing crashes.

    data_faults.py TESSALY DATA

DATA is the game's data folder (the source tree's data/). Each case copies its texts and settings
into a folder of its own (the pictures and sounds are linked), spoils one thing, and runs a greedy
game on it with TESSALY_DATA_DIR pointing there:

  fifo      a FIFO among the language files (data/i18n/Zzz.txt)
  device    French.txt a link to /dev/zero, with French the stored language

Each must start within a few seconds, play its game to the end (exit 0), say what is wrong in one
line naming the file, and, for the device, play in English. Exits 1 when a case failed.
"""
import json
import os
import shutil
import sqlite3
import subprocess
import sys
import tempfile
import time

START_SECONDS = 5.0  # the start of a sanitizer build, with room; a FIFO held it up for ever


def data_copy(data, work, name):
    """A data folder of its own: the texts and settings copied, the rest linked."""
    folder = os.path.join(work, name)
    os.makedirs(folder)
    for entry in os.listdir(data):
        source = os.path.join(data, entry)
        if entry == "i18n" or not os.path.isdir(source):
            (shutil.copytree if os.path.isdir(source) else shutil.copy)(
                source, os.path.join(folder, entry))
        else:
            os.symlink(source, os.path.join(folder, entry))
    return folder


def run_game(tessaly, assets, store, scenario):
    """A scenario run on the data folder assets: its exit code, output lines and standard error."""
    env = dict(os.environ, TESSALY_DATA_DIR=assets)
    proc = subprocess.Popen([tessaly, "sim", "--scenario", "-", "--seed", "1", "--data-dir",
                             store], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                            stderr=subprocess.PIPE, text=True, env=env)
    try:
        out, err = proc.communicate("\n".join(json.dumps(c) for c in scenario) + "\n",
                                    timeout=60)
    except subprocess.TimeoutExpired:
        proc.kill()
        return None, None, "did not end within 60 s"
    return proc.returncode, [json.loads(line) for line in out.splitlines() if line.strip()], err


def check(name, tessaly, assets, store, spoiled, language=None):
    scenario = [{"cmd": "wait", "seconds": 1}, {"cmd": "state"},
                {"cmd": "drag", "from": "offer", "to": [2, 2]},
                {"cmd": "wait", "seconds": 1}, {"cmd": "state"}]
    started = time.monotonic()
    code, lines, err = run_game(tessaly, assets, store, scenario)
    took = time.monotonic() - started
    problems = []
    if code != 0:
        problems.append(f"exit code {code}: {err.strip()[-300:]}")
        lines = lines or []
    if took > START_SECONDS:
        problems.append(f"the run took {took:.1f} s")
    errors = [e["text"] for e in lines if e.get("event") == "log" and e["level"] == "error"]
    said = [t for t in errors if spoiled in t]
    if len(said) != 1:
        problems.append(f"{len(said)} lines name {spoiled}, not 1: {errors}")
    states = [e["state"] for e in lines if "state" in e]
    if language and (not states or states[-1].get("language") != language):
        problems.append(f"the game speaks {states[-1].get('language') if states else None}, "
                        f"not {language}")
    if len(states) < 2 or states[-1]["board"][2][2] == ".":
        problems.append("the piece was not placed")
    print(f"data_faults: {name}: " + (f"ok in {took:.1f} s; {said[0]}" if not problems
                                      else "FAILED"))
    for p in problems:
        print(f"data_faults: {name}:   {p}")
    return not problems


def case_fifo(tessaly, data, work):
    assets = data_copy(data, work, "fifo")
    os.mkfifo(os.path.join(assets, "i18n", "Zzz.txt"))
    return check("fifo", tessaly, assets, os.path.join(work, "fifo-store"), "Zzz.txt")


def case_device(tessaly, data, work):
    assets = data_copy(data, work, "device")
    french = os.path.join(assets, "i18n", "French.txt")
    os.remove(french)
    os.symlink("/dev/zero", french)
    store = os.path.join(work, "device-store")
    # French chosen in an earlier run.
    subprocess.run([tessaly, "sim", "--scenario", "-", "--data-dir", store],
                   input=json.dumps({"cmd": "click", "on": "settings"}) + "\n",
                   capture_output=True, text=True, timeout=60)
    db = sqlite3.connect(os.path.join(store, "prefs.sqlite3"))
    with db:
        db.execute("INSERT OR REPLACE INTO prefs (key, type, ival, sval) "
                   "VALUES ('userlanguage', 1, NULL, 'French')")
    db.close()
    return check("device", tessaly, assets, store, "French.txt", language="English")


def main():
    if len(sys.argv) != 3:
        print(__doc__)
        return 2
    tessaly, data = sys.argv[1], sys.argv[2]
    ok = True
    with tempfile.TemporaryDirectory(prefix="tessaly-data-faults-") as work:
        ok = case_fifo(tessaly, data, work) and ok
        ok = case_device(tessaly, data, work) and ok
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
