# The two commands of the README. Build settings live in CMakePresets.json.
.PHONY: play test fuzz soak tidy

JOBS := $(shell nproc 2>/dev/null || echo 2)

# The desktop backend is built when its sources are in the tree and SDL2's development files are
# installed; otherwise the build is headless. Evaluated by the shell after install-deps has run.
SDL = $$(if [ -f platform/sdl/CMakeLists.txt ] && \
	pkg-config --exists sdl2 SDL2_ttf SDL2_mixer libmpg123; then echo ON; else echo OFF; fi)

# Arguments for the game, e.g. make play ARGS="--seed 7".
ARGS ?=

play:
	scripts/install-deps
	cmake --preset release -DTESSALY_SDL=$(SDL)
	cmake --build --preset release -j $(JOBS)
	./build/tessaly $(ARGS)

test:
	scripts/install-deps
	cmake --preset test -DTESSALY_SDL=$(SDL)
	cmake --build --preset test -j $(JOBS)
	ctest --preset test -j $(JOBS)
	$(MAKE) --no-print-directory test-web

# The Debian package: build-package/tessaly_<version>_<arch>.deb, a release build with the desktop
# backend and Debian's hardening flags, then checked (files under /usr, dependencies, lintian);
# and the web site as a tarball of static files, build-web/tessaly-web-<version>.tar.gz. See
# docs/desktop.md.
.PHONY: package package-web
PACKAGE_DIR := build-package
package:
	scripts/install-deps
	DEB_BUILD_MAINT_OPTIONS=hardening=+all; export DEB_BUILD_MAINT_OPTIONS; \
	cmake -S . -B $(PACKAGE_DIR) -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
		-DTESSALY_SDL=ON -DTESSALY_TESTS=OFF -DTESSALY_WERROR=OFF \
		-DCMAKE_CXX_FLAGS="$$(dpkg-buildflags --get CPPFLAGS) $$(dpkg-buildflags --get CXXFLAGS)" \
		-DCMAKE_EXE_LINKER_FLAGS="$$(dpkg-buildflags --get LDFLAGS)"
	cmake --build $(PACKAGE_DIR) -j $(JOBS)
	cd $(PACKAGE_DIR) && cpack
	scripts/check-package $(PACKAGE_DIR) \
		$$(sed -n 's/^set(CPACK_PACKAGE_VERSION "\(.*\)")$$/\1/p' $(PACKAGE_DIR)/CPackConfig.cmake)

package-web: web-build
	cmake --build $(WEB_DIR) --target tessaly_web_tarball

# The browser build: make web, make test-web (see web/web.mk and docs/web.md).
include web/web.mk

# Fuzzing with libFuzzer (clang, AddressSanitizer and UBSan): every target of tests/fuzz/ runs for
# FUZZ_SECONDS, all at once, from its committed corpus. Never part of `make test`.
FUZZ_SECONDS ?= 300
fuzz:
	scripts/install-deps
	cmake -S . -B build-fuzz -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
		-DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link" -DTESSALY_SANITIZE=ON -DTESSALY_FUZZ=ON \
		-DTESSALY_TESTS=ON -DTESSALY_WERROR=OFF -DTESSALY_SDL=OFF
	cmake --build build-fuzz -j $(JOBS) --target fuzzers
	scripts/run-fuzzers build-fuzz $(FUZZ_SECONDS)

# The long runs, behind their own target (never in `make test`): SOAK_GAMES greedy games with every
# invariant checked, on a build with AddressSanitizer and UBSan (optimised, build-soak/) once with a
# scene load per game and once restarting in place, and on an optimised build without sanitizers
# (build-soak-plain/, whose resident size means what it says), the three at once; then the store
# killed CRASH_KILLS times while it saves, then the store's faults, then eight bots playing
# SHARED_GAMES games each on one data folder, then eight players starting and quitting the game
# on one folder for MANY_SECONDS. About two hours for 10,000
# games. Figures: docs/reliability.md.
# Beside them, when the desktop backend is built: DESKTOP_MINUTES of scripted play on the desktop
# under a virtual X server, between runs of its floors (bench/measure --long), whose figures (peak
# memory, the first minute's peak, moves a minute in the last five) are appended to
# build-soak/desktop-soak.txt (docs/performance.md).
SOAK_GAMES ?= 10000
CRASH_KILLS ?= 200
SHARED_GAMES ?= 25
MANY_SECONDS ?= 20
DESKTOP_MINUTES ?= 30
soak:
	scripts/install-deps
	mkdir -p build-soak
	if [ "$(SDL)" = ON ]; then \
		xvfb-run -a -s "-screen 0 1280x1024x24" bench/measure --long $(DESKTOP_MINUTES) \
			--record build-soak/desktop-soak.txt > build-soak/desktop-soak.log 2>&1 & \
		echo $$! > build-soak/desktop-soak.pid; \
	else echo "soak: no desktop backend (SDL2 missing); the desktop's long play is skipped"; fi
	cmake -S . -B build-soak -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTESSALY_SANITIZE=ON \
		-DTESSALY_TESTS=OFF -DTESSALY_WERROR=OFF -DTESSALY_SDL=OFF
	cmake --build build-soak -j $(JOBS) --target tessaly
	cmake -S . -B build-soak-plain -DCMAKE_BUILD_TYPE=Release -DTESSALY_TESTS=OFF \
		-DTESSALY_WERROR=OFF -DTESSALY_SDL=OFF
	cmake --build build-soak-plain -j $(JOBS) --target tessaly
	python3 tests/reliability/soak.py build-soak/tessaly --games $(SOAK_GAMES) --sanitized \
		> build-soak/soak.log 2>&1 & p1=$$!; \
	python3 tests/reliability/soak.py build-soak/tessaly --games $(SOAK_GAMES) --restart \
		--sanitized > build-soak/soak-restart.log 2>&1 & p2=$$!; \
	python3 tests/reliability/soak.py build-soak-plain/tessaly --games $(SOAK_GAMES) \
		> build-soak/soak-plain.log 2>&1 & p3=$$!; \
	wait $$p1; one=$$?; wait $$p2; two=$$?; wait $$p3; three=$$?; \
	cat build-soak/soak.log build-soak/soak-restart.log build-soak/soak-plain.log; \
	test $$one -eq 0 && test $$two -eq 0 && test $$three -eq 0
	python3 tests/reliability/crash_durability.py build-soak/tessaly --kills $(CRASH_KILLS)
	python3 tests/reliability/store_faults.py build-soak/tessaly
	python3 tests/reliability/two_copies.py build-soak/tessaly --bots 8 --games $(SHARED_GAMES)
	python3 tests/reliability/many_copies.py build-soak/tessaly --processes 8 --seconds $(MANY_SECONDS)
	if [ -f build-soak/desktop-soak.pid ]; then \
		pid=$$(cat build-soak/desktop-soak.pid); rm build-soak/desktop-soak.pid; \
		while kill -0 $$pid 2>/dev/null; do sleep 5; done; \
		cat build-soak/desktop-soak.log; \
		grep -q "minutes of play: peak" build-soak/desktop-soak.log; fi

# clang-tidy's bug-prone checks on the C++ files changed since SINCE (default: the latest commit);
# .ci/run runs it after make test.
SINCE ?= HEAD~1
tidy:
	scripts/tidy-changed build-test $(SINCE)
