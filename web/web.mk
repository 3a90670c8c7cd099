# The browser build, included by the top-level Makefile.
#   make web        builds into build-web/ and serves the game on http://127.0.0.1:8080/
#                   (WEB_HOST=0.0.0.0 to open it from a phone on the same network, WEB_PORT=...)
#   make web-build  only builds (build-web/site is the whole site)
#   make test-web   the browser test: Playwright driving the system's Chromium, headless
.PHONY: web web-build test-web web-toolchain

WEB_HOST ?= 127.0.0.1
WEB_PORT ?= 8080
WEB_DIR := build-web
WEB_JOBS ?= $(shell nproc 2>/dev/null || echo 2)

# What the web build and its test need; missing tools stop the build with what to install.
web-toolchain:
	@missing=""; \
	for tool in emcmake em++ node npm; do \
		command -v $$tool >/dev/null 2>&1 || missing="$$missing $$tool"; \
	done; \
	if [ -n "$$missing" ]; then \
		echo "web: missing$$missing (Debian: emscripten, nodejs with npm)" >&2; exit 1; \
	fi

web-build: web-toolchain
	emcmake cmake -S . -B $(WEB_DIR) -DCMAKE_BUILD_TYPE=Release -DTESSALY_WERROR=ON
	cmake --build $(WEB_DIR) -j $(WEB_JOBS)

web: web-build
	node web/serve.mjs --dir $(WEB_DIR)/site --host $(WEB_HOST) --port $(WEB_PORT)

tests/web/node_modules/.package-lock.json: tests/web/package.json tests/web/package-lock.json
	npm --prefix tests/web ci --no-audit --no-fund

# Outside CI a machine without the web toolchain gets a loud notice and no browser test; in CI
# (CI=true) a missing tool fails the run.
test-web:
	@if ! command -v emcmake >/dev/null 2>&1 || ! command -v chromium >/dev/null 2>&1; then \
		if [ -n "$$CI" ]; then \
			echo "test-web: FAILED: the web toolchain (emscripten, chromium) is missing" >&2; \
			exit 1; \
		fi; \
		echo "*** test-web: NOT RUN: emscripten or chromium is missing" \
		     "(scripts/install-deps installs them) ***" >&2; \
		exit 0; \
	fi; \
	$(MAKE) --no-print-directory web-build tests/web/node_modules/.package-lock.json && \
	cd tests/web && node --test --test-timeout=240000 *.test.mjs
