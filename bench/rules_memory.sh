#!/usr/bin/env bash
# Peak memory and time of tinct on rule files of thousands of rules, colour on into a
# terminal, against the same rules matched one at a time, each compiled with RE2's defaults
# and destroyed after its pass (bench/rules_reference.cc). The figures in the README's
# "Memory for rules" come from here.
#
# Usage: bench/rules_memory.sh [BUILD]   (default: build; tinct is built there first)
#
# Environment:
#   CASES="ab:2000:20000 ab:5000:50000 c:2000:100000"
#                 kind:rules:input bytes, one case each. ab: patterns with huge automata
#                 over random a and b, that never match; c: the bundled C rules over and
#                 over, on generated C (what a rule file of many ordinary rules costs)
#   RUNS=3                           measured runs of each program per case; medians
#   SEED=1                           seed of the input generator
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
repo="$(dirname "$here")"
build="${1:-$repo/build}"
[[ "$build" == /* ]] || build="$PWD/$build"
: "${CASES:=ab:2000:20000 ab:5000:50000 c:2000:100000}" "${RUNS:=3}" "${SEED:=1}"

"$repo/scripts/setup" time bsdutils python3
gnu_time="$(type -P time)"
[ -f "$build/CMakeCache.txt" ] || cmake -S "$repo" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j "$(nproc)" --target tinct >/dev/null

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# RE2 linked as tinct links it: from its archive where there is one.
re2_archive="$(pkg-config --variable=libdir re2)/libre2.a"
if [ -f "$re2_archive" ]; then re2_libs=("$re2_archive"); else read -ra re2_libs < <(pkg-config --libs re2); fi
read -ra yaml_libs < <(pkg-config --libs yaml-0.1)
read -ra re2_cflags < <(pkg-config --cflags re2)
g++ -std=c++20 -O3 -DNDEBUG -I"$repo" "${re2_cflags[@]}" -o "$work/rules_reference" \
  "$here/rules_reference.cc" "$build/libtinct_core.a" "${re2_libs[@]}" "${yaml_libs[@]}" -pthread

# N rules `(?:a|b)*a(?:a|b){K}cI`, K cycling through 12..19 and I the line number: each one
# small, each one's automaton large, and none matching text of a and b only.
make_rules() {
  awk -v n="$1" 'BEGIN { for (i = 1; i <= n; i++) printf "\047(?:a|b)*a(?:a|b){%d}c%d\047: RED\n", 12 + (i - 1) % 8, i }'
}

# N entries of the bundled C rules, repeated.
make_c_rules() {
  grep -v '^[[:space:]]*\(#\|$\)' "$repo/examples/config/c.conf" |
    awk -v n="$1" '{ l[NR] = $0 } END { for (i = 0; i < n; i++) print l[i % NR + 1] }'
}

make_c_input() {
  python3 -c 'import sys; sys.path.insert(0, sys.argv[1]); import compare; compare.generate("c", sys.argv[2], int(sys.argv[3]), int(sys.argv[4]))' \
    "$here" "$2" "$1" "$SEED"
}

# N random bytes a or b, from a generator exact in awk's doubles.
make_input() {
  awk -v n="$1" -v seed="$SEED" 'BEGIN {
    x = seed % 2147483647; if (x <= 0) x = 1
    for (i = 0; i < n; i++) { x = (x * 16807) % 2147483647; printf "%s", (x < 1073741824 ? "a" : "b") }
  }'
}

median() { sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

# Runs "$@" RUNS times in the case's directory; prints median peak RSS in MiB and wall seconds.
measure() {
  local i kib=() wall=()
  for ((i = 0; i < RUNS; i++)); do
    "$@"
    read -r k w <"$work/time"
    kib+=("$k")
    wall+=("$w")
  done
  printf '%s\n' "${kib[@]}" | median | awk '{ printf "%.0f ", $1 / 1024 }'
  printf '%s\n' "${wall[@]}" | median
}

# tinct writing colour into a pseudo-terminal, as a reader at a terminal sees it; its output
# must be framed, or colour was off and nothing was matched.
run_tinct() {
  local cmd
  printf -v cmd '%q -f "%%M %%e" -o %q %q in.ab 2>%q' "$gnu_time" "$work/time" "$build/tinct" "$work/err"
  if ! (cd "$work/case" && env -u NO_COLOR TERM=xterm script -qec "$cmd" /dev/null >"$work/out") ||
    ! grep -q $'\e\[' "$work/out"; then
    echo "rules_memory: tinct failed or wrote no colour" >&2
    cat "$work/err" >&2
    exit 1
  fi
}

run_reference() {
  (cd "$work/case" && "$gnu_time" -f "%M %e" -o "$work/time" "$work/rules_reference" config/ab.conf in.ab >/dev/null)
}

echo "| Rules | Input | tinct peak RSS | tinct wall | reference peak RSS | reference wall | wall ratio |"
echo "|---:|---:|---:|---:|---:|---:|---:|"
for c in $CASES; do
  IFS=: read -r kind rules size <<<"$c"
  rm -rf "$work/case"
  mkdir -p "$work/case/config"
  if [ "$kind" = c ]; then
    make_c_rules "$rules" >"$work/case/config/ab.conf"
    make_c_input "$size" "$work/case/in.ab"
  else
    make_rules "$rules" >"$work/case/config/ab.conf"
    make_input "$size" >"$work/case/in.ab"
  fi
  measure run_tinct >"$work/measured"
  read -r tm tw <"$work/measured"
  measure run_reference >"$work/measured"
  read -r rm_ rw <"$work/measured"
  ratio="$(awk -v a="$tw" -v b="$rw" 'BEGIN { printf "%.2f", (b > 0 ? a / b : 0) }')"
  echo "| $rules ($kind) | $size B | $tm MiB | $tw s | $rm_ MiB | $rw s | $ratio |"
done
