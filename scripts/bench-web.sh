#!/bin/bash
# The game-logic and physics benchmark of the 40-bottle level in WebAssembly (run by node) and
# natively, one after the other on this machine, with the ratio of their per-frame medians.
# Google Benchmark for the web is built once from Debian's source package of the version the
# desktop uses, through the private apt configuration of scripts/web-deps.sh.
#   scripts/bench-web.sh [BENCHMARK_FILTER]   (default: BM_PlayFrame_Level40/)
set -euo pipefail
cd "$(dirname "$0")/.."
filter="${1:-BM_PlayFrame_Level40/}"
jobs="${JOBS:-4}"
export NODE_PATH=/usr/share/nodejs
out=build/web-bench-deps
version="$(dpkg-query -W -f='${source:Version}' libbenchmark-dev)"
stamp="$out/prefix/.built-benchmark-$version"
if [ ! -f "$stamp" ]; then
  [ -f build/web-deps/apt/apt.conf ] || { echo "bench-web: run make web-deps first" >&2; exit 1; }
  rm -rf "$out" && mkdir -p "$out/src"
  echo "bench-web: fetching and building Google Benchmark $version for WebAssembly"
  (cd "$out/src" && APT_CONFIG="$PWD/../../web-deps/apt/apt.conf" apt-get source -qq "benchmark=$version" >/dev/null)
  src="$(find "$out/src" -mindepth 1 -maxdepth 1 -type d -name 'benchmark-*')"
  emcmake cmake -S "$src" -B "$out/src/build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DGIT_VERSION="${version%%-*}" -DBENCHMARK_ENABLE_TESTING=OFF -DBENCHMARK_ENABLE_GTEST_TESTS=OFF \
    -DBENCHMARK_ENABLE_LTO=OFF -DBENCHMARK_ENABLE_WERROR=OFF -DBENCHMARK_INSTALL_DOCS=OFF \
    -DBUILD_SHARED_LIBS=OFF -DCMAKE_INSTALL_PREFIX="$PWD/$out/prefix" >/dev/null
  cmake --build "$out/src/build" -j "$jobs" >/dev/null
  cmake --install "$out/src/build" >/dev/null
  touch "$stamp"
fi
cmake --preset web-bench >/dev/null
cmake --build --preset web-bench -j "$jobs" --target shatter-bench
cmake --preset release >/dev/null
cmake --build --preset release -j "$jobs" --target shatter-bench
# Node 20's fetch cannot read a file path, which this emscripten's loader tries first.
run() { "$@" --benchmark_filter="$filter" --benchmark_format=json 2>/dev/null; }
web=$(run node --no-experimental-fetch build/web-bench-build/bin/shatter-bench.js)
native=$(run build/release/bin/shatter-bench)
python3 - "$web" "$native" <<'PY'
import json, sys
web, native = (json.loads(text)["benchmarks"] for text in sys.argv[1:3])
for w, n in zip(web, native):
    print(f"{w['name']}: wasm p50 {w['p50_ms']:.3f} ms (wall), native p50 {n['p50_ms']:.3f} ms "
          f"(thread CPU), wasm/native {w['p50_ms'] / n['p50_ms']:.2f}x; p99 {w['p99_ms']:.3f} vs "
          f"{n['p99_ms']:.3f} ms; the whole play {w['real_time']:.0f} vs {n['real_time']:.0f} ms wall, "
          f"{w['real_time'] / n['real_time']:.2f}x; frames {w['frames']:.0f} vs {n['frames']:.0f}")
PY
