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

.PHONY: all deps build play test screenshots bench asan tsan soak fuzz format tidy clean

all: build

deps:
	@bash $(DEPS)

build: deps
	@cmake --preset release >/dev/null
	@cmake --build --preset release -j $(JOBS)

play: build
	$(RELEASE_BIN)/shatter

test: build
	ctest --preset release -j $(JOBS)

# The README's screenshots, taken again into docs/ by the screenshot test.
screenshots: build
	SHATTER_SCREENSHOT_DIR=$(CURDIR)/docs $(RELEASE_BIN)/app_tests --gtest_filter='ScreenshotTest.*'

bench: deps
	@cmake --preset release >/dev/null
	@cmake --build --preset release -j $(JOBS) --target shatter-bench
	$(RELEASE_BIN)/shatter-bench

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

tidy: build
	@git ls-files 'engine/*.cpp' 'game/*.cpp' 'platform/*.cpp' 'app/*.cpp' | xargs clang-tidy -p build/release --quiet --extra-arg=-Wno-unknown-warning-option

clean:
	rm -rf build
