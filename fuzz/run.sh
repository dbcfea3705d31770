#!/usr/bin/env bash
# Builds the fuzzers with clang and runs them side by side: fuzz/run.sh [seconds, default 60]
# With 0 seconds it only replays the seeds through each fuzzer, which is what CI does.
#
# Each fuzzer starts from fuzz/seeds/<name>/ and grows fuzz/corpus-<name>/, which later runs
# start from too. A find does not stop the run, so that one shallow fault cannot use up the
# time; finds land in fuzz/artifacts/<name>/, and the run fails when there are any.
# FUZZ_JOBS sets the worker processes per fuzzer (default 2); BUILD_FUZZ the build directory.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-60}
jobs=${FUZZ_JOBS:-2}
build=${BUILD_FUZZ:-build-fuzz}
names=(config matcher pass stretch)

cmake -S . -B "$build" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DTINCT_FUZZ=ON -DTINCT_TESTS=OFF >/dev/null
cmake --build "$build" -j "$(nproc)" --target "${names[@]/%/_fuzz}" >/dev/null

if [ "$seconds" -eq 0 ]; then
  for name in "${names[@]}"; do
    if ! report=$("$build/${name}_fuzz" -runs=0 "fuzz/seeds/$name" 2>&1); then
      echo "$report" >&2
      exit 1
    fi
    grep -E '^#[0-9]+.*DONE' <<<"$report" | sed "s/^/$name: /"
  done
  exit 0
fi

pids=()
for name in "${names[@]}"; do
  mkdir -p "fuzz/corpus-$name" "fuzz/artifacts/$name"
  dict=()
  [ -f "fuzz/$name.dict" ] && dict=("-dict=fuzz/$name.dict")
  "$build/${name}_fuzz" -fork="$jobs" -ignore_crashes=1 -max_total_time="$seconds" \
    -max_len=4096 -timeout=10 "${dict[@]}" -artifact_prefix="fuzz/artifacts/$name/" \
    "fuzz/corpus-$name" "fuzz/seeds/$name" >"fuzz/artifacts/$name.log" 2>&1 &
  pids+=($!)
done
for pid in "${pids[@]}"; do wait "$pid" || true; done

found=0
for name in "${names[@]}"; do
  # The last status line carries the totals: executions, coverage, features, corpus, finds.
  last=$(grep -E '^#[0-9]+: cov:' "fuzz/artifacts/$name.log" | tail -n 1 || true)
  echo "$name: ${last:-no status line; see fuzz/artifacts/$name.log}"
  shopt -s nullglob
  finds=("fuzz/artifacts/$name/"{crash,leak,timeout,oom}-*)
  shopt -u nullglob
  [ ${#finds[@]} -eq 0 ] && continue
  found=1
  # One line per distinct finding, with how many inputs showed it, out of the first hundred:
  # one shallow fault can leave thousands of inputs, and replaying them all takes minutes.
  echo "  $name: ${#finds[@]} inputs with finds"
  for f in "${finds[@]:0:100}"; do
    report=$("$build/${name}_fuzz" "$f" 2>&1 || true)
    grep -m 1 -E '^finding:|ERROR:' <<<"$report" | sed -E 's/[0-9]+/N/g' || echo "no report: $f"
  done | sort | uniq -c | sed "s|^|  $name |"
done
exit "$found"
