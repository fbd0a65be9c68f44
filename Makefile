# Entry points. Each target installs what it needs first (scripts/install-deps.sh
# does nothing when everything is present), configures with a CMake preset and builds.
JOBS ?= $(shell nproc)
DEPS = scripts/install-deps.sh
RELEASE_BIN = build/release/bin
SOAK_KILLS ?= 10000
SOAK_GAME_KILLS ?= 300
SOAK_PLAY_SECONDS ?= 3600
SOAK_STOPS ?= 300
SOAK_TWO_COPIES ?= 100
FUZZ_SECONDS ?= 60

.PHONY: all deps build play test screenshots bench asan tsan soak fuzz format tidy clean web web-deps bench-web \
        serve-web

all: build

deps:
	@bash $(DEPS)

build: deps
	@cmake --preset release >/dev/null
	@cmake --build --preset release -j $(JOBS)

play: build
	$(RELEASE_BIN)/shatter

# The suite includes the browser test, which plays the web build in headless Chromium.
test: build web
	ctest --preset release -j $(JOBS)

# The web build: build/web/ holds the page (index.html), shatter.js, shatter.wasm and the packed
# assets (shatter.data). Emscripten, Chromium and the web builds of SDL2 and Bullet come from
# Debian (scripts/web-deps.sh, built once into build/web-deps/).
WEB_OUT = build/web
WEB_BIN = build/web-build/bin
web: deps web-deps
	@cmake --preset web >/dev/null
	@cmake --build --preset web -j $(JOBS)
	@mkdir -p $(WEB_OUT)
	@cp -u $(WEB_BIN)/index.html $(WEB_BIN)/shatter.js $(WEB_BIN)/shatter.wasm $(WEB_BIN)/shatter.data $(WEB_OUT)/

web-deps:
	@JOBS=$(JOBS) bash scripts/web-deps.sh

# Serves build/web/ on 127.0.0.1; LAN=1 serves it on every address, for a phone on the same
# network. PORT picks the port.
PORT ?= 8080
serve-web: web
	python3 scripts/serve-web.py --port $(PORT) $(if $(LAN),--lan) $(WEB_OUT)

# The README's screenshots, taken again into docs/ by the screenshot test.
screenshots: build
	SHATTER_SCREENSHOT_DIR=$(CURDIR)/docs $(RELEASE_BIN)/app_tests --gtest_filter='ScreenshotTest.*'

bench: deps
	@cmake --preset release >/dev/null
	@cmake --build --preset release -j $(JOBS) --target shatter-bench
	$(RELEASE_BIN)/shatter-bench

# The 40-bottle level's game logic and physics per frame in WebAssembly (node) against native.
bench-web: deps web-deps
	@JOBS=$(JOBS) bash scripts/bench-web.sh

asan: deps
	@cmake --preset asan >/dev/null
	@cmake --build --preset asan -j $(JOBS)
	ctest --preset asan -j $(JOBS)

tsan: deps
	@cmake --preset tsan >/dev/null
	@cmake --build --preset tsan -j $(JOBS)
	ctest --preset tsan -j $(JOBS)

fuzz: deps
	@cmake --preset fuzz >/dev/null
	@cmake --build --preset fuzz -j $(JOBS) --target fuzzers
	bash scripts/run-fuzz.sh $(FUZZ_SECONDS)

# The settings store killed SOAK_KILLS times, the whole game killed SOAK_GAME_KILLS times while
# the bot plays, stopped by SIGTERM/SIGINT SOAK_STOPS times, started twice on one folder
# SOAK_TWO_COPIES times, and SOAK_PLAY_SECONDS of play (at 1/60 s frames, as fast as the
# machine runs) with its memory watched.
soak: build
	SHATTER_SOAK_KILLS=$(SOAK_KILLS) SHATTER_SOAK_GAME_KILLS=$(SOAK_GAME_KILLS) \
	  SHATTER_SOAK_PLAY_SECONDS=$(SOAK_PLAY_SECONDS) SHATTER_SOAK_STOPS=$(SOAK_STOPS) \
	  SHATTER_SOAK_TWO_COPIES=$(SOAK_TWO_COPIES) \
	  ctest --preset release -R soak --timeout 7200 --verbose

format:
	@git ls-files '*.h' '*.cpp' | xargs clang-format -i

# clang-tidy reads the release build's compile commands without the precompiled header, which
# is GCC's and which clang cannot read.
TIDY_DB = build/tidy
tidy: build
	@mkdir -p $(TIDY_DB)
	@sed -E 's/ -Winvalid-pch| -include [^ ]*cmake_pch\.hxx//g' build/release/compile_commands.json \
	  > $(TIDY_DB)/compile_commands.json
	@git ls-files 'engine/*.cpp' 'game/*.cpp' 'platform/*.cpp' 'app/*.cpp' ':!app/web/*' | xargs -P $(JOBS) -n 8 clang-tidy -p $(TIDY_DB) --quiet --extra-arg=-Wno-unknown-warning-option

clean:
	rm -rf build
