#!/bin/sh
# Benchmarks: the Create command (from the chooser's answer to the viewer
# shown) against bare Rscript on the same script, and the viewer's load and
# fit of the 4724 by 4724 display JPEG against a bare decode, with peak memory.
set -eu
root="$(cd "$(dirname "$0")/.." && pwd)"
runs="${RUNS:-5}"
cmake -S "$root" -B "$root/build" >/dev/null
cmake --build "$root/build" --target brindlewood_bench -j "$(nproc)" >/dev/null
bench="$root/build/brindlewood_bench"

work="$(mktemp -d)"
Xvfb :98 -screen 0 1600x1200x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null || true; rm -rf "$work"' EXIT
export DISPLAY=:98
sleep 1
cp "$root/examples/EXAMPLE.txt" "$work/"
cd "$work"

echo "Create New Heatmap on EXAMPLE.txt, mean of $runs runs:"
"$bench" create "$work/EXAMPLE.txt" "$runs" 2>/dev/null

echo "Viewer on the 4724 by 4724 display JPEG, best of $runs runs each:"
for mode in decode fit; do
  for _ in $(seq "$runs"); do "$bench" $mode "$work/EXAMPLE.txt.jpg"; done | sort -k2 -n | head -1
done
