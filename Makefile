# The two commands of the README. Build settings live in CMakePresets.json.
.PHONY: play test

JOBS := $(shell nproc 2>/dev/null || echo 2)

# The desktop backend is built when its sources are in the tree and SDL2's development files are
# installed; otherwise the build is headless. Evaluated by the shell after install-deps has run.
SDL = $$(if [ -f platform/sdl/CMakeLists.txt ] && \
	pkg-config --exists sdl2 SDL2_ttf SDL2_mixer SDL2_image; then echo ON; else echo OFF; fi)

# Arguments for the game, e.g. make play ARGS="--seed 7".
ARGS ?=

play:
	scripts/install-deps
	cmake --preset release -DTESSALY_SDL=$(SDL)
	cmake --build --preset release -j $(JOBS)
	@if [ -x build/tessaly ]; then \
		echo "build/tessaly $(ARGS)"; ./build/tessaly $(ARGS); \
	else \
		echo "make play: built the engine; there is no tessaly program yet (app/ has no sources)"; \
	fi

test:
	scripts/install-deps
	cmake --preset test -DTESSALY_SDL=$(SDL)
	cmake --build --preset test -j $(JOBS)
	ctest --preset test -j $(JOBS)
	$(MAKE) --no-print-directory test-web

# The browser build: make web, make test-web (see web/web.mk and docs/web.md).
include web/web.mk
