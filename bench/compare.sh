#!/usr/bin/env bash
# Times tinct side by side with cat and with other colourisers, and prints Markdown tables
# of medians and ratios; the figures in the README come from here.
#
# Usage: bench/compare.sh [TINCT]        (default: build/tinct; `make bench` passes it)
#
# Environment (sizes take B, kB, MB, GB, KiB, MiB, GiB):
#   RUNS=5            measured runs per tool and input, after one warm-up run each
#   SCENARIOS="a b c d e"
#                     a plain copy to a pipe, against cat
#                     b rules loaded but colour off (pipe), against cat
#                     c colour on into a terminal, against cat writing tinct's own output
#                       (and, as its floor, one rule matching the text whole, against cat
#                       writing that output)
#                     d colour on into a terminal, against other colourisers
#                     e growth with input size, and a pathological pattern
#   PLAIN_SIZE=1GiB  OFF_SIZE=200MB  ON_SIZES="20MB 100MB"  PEER_SIZES="2MB 5MB"
#   SCALE_SIZES="1MB 10MB 100MB"  PATHO_SIZES="1MB 4MB"
#   QUICK=1           every default size a hundredth or so and RUNS=3, for a check in a minute
#   PEERS="bat highlight source-highlight pygmentize supercat"
#   INSTALL=0         never install missing tools (by default root installs them with apt-get)
#   KEEP=1            keep the large generated files in bench/out/ for the next run
#   SEED=1            seed of the input generator
#   C_FILE=PATH       take the C inputs from this file (cut or repeated to each size) instead
#                     of generating them, e.g. one made by bench/first_output.py --generate system-c
#   MICRO=0           skip the micro-benchmarks that sit next to TINCT (built by -DTINCT_BENCH=ON)
#   BEFORE=PATH       an earlier tinct build, run in the same alternating rounds of scenario c,
#                     its output's size checked against the others'
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
repo="$(dirname "$here")"
out="$here/out"
tinct="${1:-$repo/build/tinct}"
[[ "$tinct" == /* ]] || tinct="$PWD/$tinct"
if [ ! -x "$tinct" ]; then
  echo "compare: no tinct at $tinct; build it first (make build)" >&2
  exit 1
fi

if [ "${QUICK:-0}" = 1 ]; then
  : "${RUNS:=3}" "${PLAIN_SIZE:=64MiB}" "${OFF_SIZE:=20MB}" "${ON_SIZES:=2MB 10MB}"
  : "${PEER_SIZES:=200kB}" "${SCALE_SIZES:=100kB 1MB 10MB}" "${PATHO_SIZES:=100kB 400kB}"
fi

# Installs Debian packages that are missing; one that fails is reported and skipped.
install_missing() {
  [ "${INSTALL:-1}" = 1 ] && [ "$(id -u)" -eq 0 ] || return 0
  local missing=() p
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "compare: installing ${missing[*]}" >&2
  apt-get update -qq >/dev/null 2>&1 || true
  for p in "${missing[@]}"; do
    if ! DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "$p" >/dev/null 2>&1; then
      echo "compare: could not install $p; going on without it" >&2
    fi
  done
}

# GNU time, not the shell keyword: only it reports the peak RSS of the measured process.
gnu_time="$(type -P time 2>/dev/null || true)"
if [ -z "$gnu_time" ] || ! "$gnu_time" --version 2>&1 | grep -q GNU; then
  install_missing time
  gnu_time="$(type -P time 2>/dev/null || true)"
fi
if [ -z "$gnu_time" ] || ! "$gnu_time" --version 2>&1 | grep -q GNU; then
  echo "compare: GNU time is needed (Debian package time)" >&2
  exit 1
fi
command -v python3 >/dev/null || install_missing python3

if [[ " ${SCENARIOS:-a b c d e} " == *" d "* ]]; then
  peer_packages=()
  for p in ${PEERS:-bat highlight source-highlight pygmentize supercat}; do
    case "$p" in
      pygmentize) peer_packages+=(python3-pygments) ;;
      *) peer_packages+=("$p") ;;
    esac
  done
  install_missing "${peer_packages[@]}"
fi

mkdir -p "$out"
echo "compare: space where the inputs go:" >&2
df -h "$out" >&2

args=(--tinct "$tinct" --repo "$repo" --out "$out" --time "$gnu_time"
      --runs "${RUNS:-5}" --seed "${SEED:-1}" --keep "${KEEP:-0}")
[ -n "${SCENARIOS:-}" ] && args+=(--scenarios "$SCENARIOS")
[ -n "${PLAIN_SIZE:-}" ] && args+=(--plain-size "$PLAIN_SIZE")
[ -n "${OFF_SIZE:-}" ] && args+=(--off-size "$OFF_SIZE")
[ -n "${ON_SIZES:-}" ] && args+=(--on-sizes "$ON_SIZES")
[ -n "${PEER_SIZES:-}" ] && args+=(--peer-sizes "$PEER_SIZES")
[ -n "${SCALE_SIZES:-}" ] && args+=(--scale-sizes "$SCALE_SIZES")
[ -n "${PATHO_SIZES:-}" ] && args+=(--patho-sizes "$PATHO_SIZES")
[ -n "${PEERS:-}" ] && args+=(--peers "$PEERS")
[ -n "${C_FILE:-}" ] && args+=(--c-file "$C_FILE")
if [ -n "${BEFORE:-}" ]; then
  [[ "$BEFORE" == /* ]] || BEFORE="$PWD/$BEFORE"
  args+=(--before "$BEFORE")
fi
python3 "$here/compare.py" "${args[@]}"

# The micro-benchmarks, when this build has them.
if [ "${MICRO:-1}" = 1 ]; then
  for b in "$(dirname "$tinct")"/*_bench; do
    [ -x "$b" ] || continue
    echo
    echo "### $(basename "$b")"
    echo
    echo '```'
    "$b" --benchmark_counters_tabular=true 2>&1
    echo '```'
  done
fi
