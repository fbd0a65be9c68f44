#!/usr/bin/env bash
# Runs every libFuzzer target of build/fuzz for the given seconds each, seeded with the
# regression inputs in fuzz/corpus/<target>/ and the shipped assets, and prints each
# target's executions. A crash stops the run with the input saved under build/fuzz/crashes/.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
bin=build/fuzz/bin
work=build/fuzz/corpus
mkdir -p build/fuzz/crashes

seed() {  # target, then source files to copy in
  local target=$1; shift
  mkdir -p "$work/$target"
  [ -d "fuzz/corpus/$target" ] && cp -n fuzz/corpus/"$target"/* "$work/$target"/ 2>/dev/null || true
  for f in "$@"; do cp -n "$f" "$work/$target/" 2>/dev/null || true; done
}
seed fuzz_scene assets/scenes/*.json assets/levels/*.json assets/templates/*.json
seed fuzz_settings
seed fuzz_animator assets/animators/*.json
seed fuzz_sounds assets/sounds.json
seed fuzz_simulation
seed fuzz_materials assets/materials.json
seed fuzz_meshes assets/meshes.json
seed fuzz_input_script
seed fuzz_level assets/levels/*.json
seed fuzz_replay
seed fuzz_analytics
seed fuzz_review

status=0
for target in "$bin"/fuzz_*; do
  name=$(basename "$target")
  log="build/fuzz/$name.log"
  if "$target" "$work/$name" -max_total_time="$seconds" -max_len=65536 -timeout=10 \
       -rss_limit_mb=2048 -artifact_prefix=build/fuzz/crashes/"$name"- -print_final_stats=1 \
       > "$log" 2>&1; then
    execs=$(grep -m1 'stat::number_of_executed_units' "$log" | awk '{print $2}')
    rate=$(grep -m1 'stat::average_exec_per_sec' "$log" | awk '{print $2}')
    echo "$name: ${execs:-?} runs, ${rate:-?}/s, no crash"
  else
    echo "$name: CRASH — see $log and build/fuzz/crashes/"
    tail -30 "$log"
    status=1
  fi
done
exit $status
