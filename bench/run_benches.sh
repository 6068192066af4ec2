#!/usr/bin/env bash
# Runs every benchmark program of a build and ends with one table of all the ratios they printed,
# each with its goal and whether it is met. A goal not met is shown, not fatal: the exit status is
# 1 only when a program failed (crashed, could not run or ran past RZQQV_BENCH_TIMEOUT seconds, 900
# by default, and was stopped), and the table still comes first.
# Usage: bench/run_benches.sh BUILD_DIR
set -u
build=${1:?usage: run_benches.sh BUILD_DIR}
summary="$build/bench-ratios.tsv"
: > "$summary"
export RZQQV_BENCH_SUMMARY="$(cd "$(dirname "$summary")" && pwd)/$(basename "$summary")"

failed=()
for b in "$build"/bench/bench_*; do
  [ -f "$b" ] && [ -x "$b" ] || continue
  echo "== ${b##*/}"
  timeout --kill-after=10 "${RZQQV_BENCH_TIMEOUT:-900}" "$b"
  status=$?
  [ "$status" -eq 124 ] && echo "${b##*/} ran past ${RZQQV_BENCH_TIMEOUT:-900} s and was stopped" >&2
  if [ "$status" -ne 0 ]; then
    echo "${b##*/} failed (exit status $status)" >&2
    failed+=("${b##*/}")
  fi
done

echo
echo "== Ratios against references measured in the same runs"
awk -F'\t' '
  BEGIN { wb = length("program"); wr = length("ratio"); wv = length("value"); wg = length("goal") }
  { n++; p[n] = $1; r[n] = $2; v[n] = $3; g[n] = $4; s[n] = $5
    if (length($1) > wb) wb = length($1); if (length($2) > wr) wr = length($2)
    if (length($3) > wv) wv = length($3); if (length($4) > wg) wg = length($4)
    count[$5]++ }
  END {
    fmt = "%-" wb "s  %-" wr "s  %" wv "s  %-" wg "s  %s\n"
    printf fmt, "program", "ratio", "value", "goal", "verdict"
    for (i = 1; i <= n; i++) printf fmt, p[i], r[i], v[i], g[i], s[i]
    printf "%d ratios: %d met, %d NOT met, %d without a goal, %d not measured\n",
      n, count["met"], count["NOT met"], count["no goal"], count["not measured"]
  }' "$summary"

if [ "${#failed[@]}" -gt 0 ]; then
  echo "failed: ${failed[*]}" >&2
  exit 1
fi
