#!/usr/bin/env python3
"""The game as a player or a packager installs it: `cmake --install` into a temporary DESTDIR.

    installed_game.py run   BUILD_DIR VERSION   the installed program runs on the installed data
    installed_game.py files BUILD_DIR           the installed desktop files pass their validators,
                                                and the uninstall target removes every file

`run` starts the program from DESTDIR/usr/bin with nothing of the source or build tree reachable
(no TESSALY_SOURCE_DIR, the working folder outside the trees), so the data it reads can only be
the installed copy, which its log must name.
"""

import glob
import os
import shutil
import subprocess
import sys
import tempfile


def fail(message):
    print(f"installed_game: {message}", file=sys.stderr)
    sys.exit(1)


def install(build_dir, destdir):
    env = dict(os.environ, DESTDIR=destdir)
    result = subprocess.run(["cmake", "--install", build_dir, "--prefix", "/usr"], env=env,
                            capture_output=True, text=True)
    if result.returncode != 0:
        fail(f"cmake --install failed:\n{result.stdout}{result.stderr}")
    return os.path.join(destdir, "usr")


def player_env(home):
    env = {k: v for k, v in os.environ.items() if not k.startswith("TESSALY_")}
    env.update(HOME=home, XDG_DATA_HOME=os.path.join(home, "share"))
    return env


def run_game(prefix, args, env, cwd):
    return subprocess.run([os.path.join(prefix, "bin", "tessaly")] + args, env=env, cwd=cwd,
                          capture_output=True, text=True, timeout=100)


def log_lines(store):
    path = os.path.join(store, "tessaly.log")
    if not os.path.exists(path):
        fail(f"the program wrote no log at {path}")
    with open(path, encoding="utf-8") as f:
        return f.read().splitlines()


def check_run(build_dir, version):
    with tempfile.TemporaryDirectory(prefix="tessaly-install-") as work:
        root = os.path.join(work, "root")
        prefix = install(build_dir, root)
        outside = [name for name in os.listdir(root) if name != "usr"]
        if outside:
            fail(f"the install put files outside its prefix: {outside}")
        home = os.path.join(work, "home")
        os.makedirs(home)
        env = player_env(home)

        result = run_game(prefix, ["--version"], env, home)
        if result.returncode != 0 or result.stdout.strip() != f"tessaly {version}":
            fail(f"--version printed {result.stdout!r} (status {result.returncode}), "
                 f"expected 'tessaly {version}'")

        data = os.path.join(prefix, "share", "tessaly")
        store = os.path.join(work, "store")
        sim = ["sim", "--bot", "greedy", "--games", "1", "--seed", "3", "--data-dir", store]
        result = run_game(prefix, sim, env, home)
        if result.returncode != 0 or '"summary"' not in result.stdout:
            fail(f"the installed sim failed (status {result.returncode}):\n"
                 f"{result.stdout}{result.stderr}")
        lines = log_lines(store)
        if not any(line.endswith(f"Data folder: {data}") for line in lines):
            fail(f"the log does not name the installed data {data}:\n" + "\n".join(lines[:20]))
        errors = [line for line in lines if "[error]" in line]
        if errors:
            fail("the installed data gave errors:\n" + "\n".join(errors))

        # TESSALY_DATA_DIR still wins over the installed data.
        other = os.path.join(work, "other-data")
        store = os.path.join(work, "store-other")
        result = run_game(prefix, sim[:-1] + [store], dict(env, TESSALY_DATA_DIR=other), home)
        if not any(f"looked last at {other}" in line for line in log_lines(store)):
            fail("TESSALY_DATA_DIR did not win over the installed data")

        # A moved prefix finds its data at its new place.
        moved = os.path.join(work, "moved")
        shutil.move(prefix, moved)
        store = os.path.join(work, "store-moved")
        result = run_game(moved, sim[:-1] + [store], env, home)
        wanted = f"Data folder: {os.path.join(moved, 'share', 'tessaly')}"
        if result.returncode != 0 or not any(l.endswith(wanted) for l in log_lines(store)):
            fail(f"the moved program did not find its data ({wanted})")
    print(f"installed_game: tessaly {version} ran from its install on its installed data")


def tool(name, package):
    path = shutil.which(name)
    if not path:
        fail(f"{name} is not installed: install the package {package} (scripts/install-deps does)")
    return path


def check_files(build_dir):
    validators = (tool("desktop-file-validate", "desktop-file-utils"),
                  tool("appstreamcli", "appstream"))
    with tempfile.TemporaryDirectory(prefix="tessaly-install-") as work:
        share = os.path.join(install(build_dir, os.path.join(work, "root")), "share")
        desktop = glob.glob(os.path.join(share, "applications", "*.desktop"))
        metainfo = glob.glob(os.path.join(share, "metainfo", "*.metainfo.xml"))
        if len(desktop) != 1 or len(metainfo) != 1:
            fail(f"expected one desktop entry and one metainfo file, found {desktop} {metainfo}")
        checks = [[validators[0], desktop[0]],
                  [validators[1], "validate", "--no-net", "--pedantic", metainfo[0]]]
        for command in checks:
            result = subprocess.run(command, capture_output=True, text=True)
            # desktop-file-validate reports hints with status 0: any output is a finding.
            findings = (result.stdout + result.stderr).strip()
            if result.returncode != 0 or (command[0] == validators[0] and findings):
                fail(f"{' '.join(command)}:\n{findings}")
            print(findings or f"{os.path.basename(command[0])}: {command[-1]} is valid")

        # The desktop entry's icon exists at every size, and the menu can start the program.
        with open(desktop[0], encoding="utf-8") as f:
            entry = dict(l.split("=", 1) for l in f.read().splitlines() if "=" in l)
        icons = glob.glob(os.path.join(share, "icons", "hicolor", "*", "apps",
                                       entry["Icon"] + ".png"))
        if len(icons) < 6:
            fail(f"the icon {entry['Icon']} is installed at {len(icons)} sizes")
        if not os.access(os.path.join(share, "..", "bin", entry["Exec"].split()[0]), os.X_OK):
            fail(f"the entry starts {entry['Exec']}, which is not installed in bin/")

        manual = os.path.join(share, "man", "man6", "tessaly.6.gz")
        if shutil.which("man"):
            result = subprocess.run(["man", "--warnings", "-E", "UTF-8", "-l", "-Tutf8", "-Z",
                                     manual], capture_output=True, text=True,
                                    env=dict(os.environ, MANROFFSEQ="", MANWIDTH="80"))
            if result.returncode != 0 or result.stderr.strip():
                fail(f"the manual page has faults:\n{result.stderr}")
        elif not os.path.exists(manual):
            fail(f"no manual page at {manual}")

        # The uninstall target takes away every file the install put there.
        root = os.path.join(work, "root")
        result = subprocess.run(["cmake", "--build", build_dir, "--target", "uninstall"],
                                env=dict(os.environ, DESTDIR=root), capture_output=True, text=True)
        left = [os.path.join(d, f) for d, _, files in os.walk(root) for f in files]
        if result.returncode != 0 or left:
            fail(f"uninstall (status {result.returncode}) left {left[:5]}:\n{result.stderr}")


def main():
    if len(sys.argv) == 4 and sys.argv[1] == "run":
        check_run(sys.argv[2], sys.argv[3])
    elif len(sys.argv) == 3 and sys.argv[1] == "files":
        check_files(sys.argv[2])
    else:
        fail("usage: installed_game.py run BUILD_DIR VERSION | files BUILD_DIR")


if __name__ == "__main__":
    main()
