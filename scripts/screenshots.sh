#!/bin/sh
# Takes the README's pictures under Xvfb: the main window, a viewer showing
# the heat map of the example data and naming the cell under the pointer,
# a gene found, a branch of its tree picked and its close-up, a zoom with the names
# beside the rows and the overview, the tree cut into groups, the message for a
# comma-separated copy of it, the refusal
# of a genome-wide table with its way out, and the progress window of a
# long run. Run after `sh scripts/setup.sh && make build` (its tools come with the
# full set-up). The tables lie in ~/data, as a user's
# would, so that the messages name such a folder; the script leaves
# nothing there.
set -eu
root="$(cd "$(dirname "$0")/.." && pwd)"
program="$root/build/Brindlewoodcraft5"
work="$HOME/data"
# Nothing of the user's is written over: not the tables and their
# pictures, nor the script and the probe's answer the program writes where
# it starts.
for f in "$work"/EXAMPLE.* "$work"/genome.txt* "$work"/genes15000.txt* "$work/temp.R" "$work/config"; do
  if [ -e "$f" ]; then
    echo "$work already holds $(basename "$f"): move it, then try again" >&2
    exit 1
  fi
done
[ -d "$work" ] && had_folder=1 || had_folder=0
mkdir -p "$work"
shots="$(mktemp -d)"  # the chooser's settings
ls -A "$work" | sort > "$shots/before"
tidy() {
  kill "$app" "$xvfb" 2>/dev/null || true
  # What the script and the program put there, and nothing else.
  ls -A "$work" | sort | comm -13 "$shots/before" - | while IFS= read -r f; do rm -rf "$work/$f"; done
  [ "$had_folder" = 1 ] || rmdir "$work" 2>/dev/null || true
  rm -rf "$shots"
}
trap tidy EXIT

# FLTK's own chooser, so that the file name can be typed into it.
mkdir -p "$shots/.fltk/fltk.org"
printf '; FLTK preferences file format 1.0\n; vendor: fltk.org\n; application: fltk\n\n[.]\n\n[./options]\nFNFCUsesGTK:0\n' \
  > "$shots/.fltk/fltk.org/fltk.prefs"
cp "$root/examples/EXAMPLE.txt" "$work/"
tr '\t' ',' < "$root/examples/EXAMPLE.txt" > "$work/EXAMPLE.csv"
# Tables of $1 rows by 24 samples.
table() {
  awk -v n="$1" 'BEGIN { srand(1); printf "gene"; for (j = 1; j <= 24; j++) printf " s%d", j; print ""
    for (i = 1; i <= n; i++) { printf "g%d", i; for (j = 1; j <= 24; j++) printf " %.3f", 4 + 6 * rand(); print "" } }'
}
table 60000 > "$work/genome.txt"
table 15000 > "$work/genes15000.txt"

Xvfb :97 -screen 0 1600x1200x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
export DISPLAY=:97
sleep 1
# Started in the data folder, as a user would, so that the chooser opens there.
(cd "$work" && HOME="$shots" exec "$program" >/dev/null 2>&1) &
app=$!

wait_for() { # a window name, as xdotool matches it
  for _ in $(seq 200); do
    id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1) && [ -n "$id" ] && break
    sleep 0.1
  done
  [ -n "$id" ] || { echo "no window named $1 opened" >&2; exit 1; }
  echo "$id"
}

main=$(wait_for '^Brindlewoodcraft5$')
sleep 0.5
import -window "$main" "png:$root/docs/main-window.png"

choose() { # a file name, typed into the chooser of Create New Heatmap
  xdotool windowraise "$main" mousemove --window "$main" 130 113 click 1
  chooser=$(wait_for '^Open a data file$')
  xdotool windowraise "$chooser" mousemove --window "$chooser" 5 5
  xdotool type --delay 20 "$1"
  xdotool key Delete Return
}

choose EXAMPLE.txt
for _ in $(seq 600); do
  viewer=$(xwininfo -root -children | awk '/ 1000x1000\+/ {print $1; exit}')
  [ -n "$viewer" ] && break
  sleep 0.2
done
[ -n "$viewer" ] || { echo "no viewer opened" >&2; exit 1; }
# The pointer at rest on a cell.
sleep 1
xdotool mousemove --window "$viewer" 520 470 sleep 0.2 mousemove --window "$viewer" 521 471
sleep 1
import -window "$viewer" "png:$root/docs/viewer.png"
# A gene found: Ctrl+F, its name, Return.
gene=$(awk 'NR == 20 { print $1 }' "$work/EXAMPLE.txt")
xdotool mousemove --window "$viewer" 900 60 key ctrl+f
sleep 0.3
xdotool type --delay 20 "$gene"
xdotool key Return
sleep 1
import -window "$viewer" "png:$root/docs/find.png"
# Back to the fitted view, where the join is reckoned.
xdotool key Escape sleep 0.3 mousemove --window "$viewer" 900 60 key 0
sleep 0.5
# A branch picked: the join of the rows' tree that holds the root's first
# half, where R draws it (its height across the tree's panel, its place
# the middle of its halves), in the fitted view.
join=$(cd "$work" && Rscript -e '
suppressPackageStartupMessages(library(gplots))
g <- read.table("EXAMPLE.txt", header = TRUE, sep = "", stringsAsFactors = FALSE)
m <- data.matrix(g[-1]); rownames(m) <- g[, 1]
jpeg(tempfile(), width = 20, height = 20, units = "cm", res = 600)
h <- heatmap.2(m, trace = "none", dendrogram = "both", col = colorpanel(256, "green", "red"),
  margins = c(15, 15), add.expr = {u <- par("usr"); p <<- c(grconvertX(u[1], "user", "device"),
  grconvertY(u[3:4], "user", "device"))})
invisible(dev.off())
t <- as.hclust(h$rowDendrogram); n <- nrow(m); top <- max(t$height)
pos <- numeric(n); pos[t$order] <- seq_len(n); mid <- numeric(n - 1)
at <- function(e) if (e < 0) pos[-e] else mid[e]
for (k in seq_len(n - 1)) mid[k] <- (at(t$merge[k, 1]) + at(t$merge[k, 2])) / 2
k <- t$merge[n - 1, 1]; if (k < 0) k <- n - 1
x <- p[1] * (1.04 * top - t$height[k]) / (1.08 * top)
y <- p[2] - (mid[k] - 0.5) * (p[2] - p[3]) / n
xc <- p[1] * (1.04 * top - 0.45 * top) / (1.08 * top)
cat(round(10 + x * 1000 / 4724), round(10 + y * 1000 / 4724), round(10 + xc * 1000 / 4724))')
set -- $join
xdotool mousemove --window "$viewer" "$1" "$2" click 1 sleep 0.5 mousemove --window "$viewer" 900 60
sleep 1
import -window "$viewer" "png:$root/docs/pick.png"
# Its close-up: Enter.
xdotool key Return
close=$(wait_for ': [0-9]* genes x [0-9]* samples$')
sleep 1
import -window "$close" "png:$root/docs/close-up.png"
xdotool windowraise "$close" mousemove --window "$close" 5 5 key Escape
sleep 0.5
xdotool mousemove --window "$viewer" 900 60 key Escape
# Zoomed in as far as the wheel goes, in the map's middle: the names of
# the rows in view beside them, and the overview.
xdotool mousemove --window "$viewer" 600 500 click --repeat 6 --delay 300 4 sleep 0.5 \
  mousemove --window "$viewer" 990 990
sleep 1
import -window "$viewer" "png:$root/docs/zoomed.png"
xdotool mousemove --window "$viewer" 600 500 key 0
sleep 0.5
# The rows' tree cut at a little under half its height, into groups marked
# beside the map.
xdotool mousemove --window "$viewer" "$3" "$2" keydown ctrl click 1 keyup ctrl sleep 0.5 \
  mousemove --window "$viewer" 900 60
sleep 1
import -window "$viewer" "png:$root/docs/cut.png"
xdotool key Escape

# Creates from a file, waits for the window titled $2, lets it settle for
# $3 seconds, takes it as docs/$4 and closes it with the key $5.
shoot() {
  choose "$1"
  win=$(wait_for "^$2\$")
  sleep "$3"
  xdotool windowraise "$win"
  sleep 0.3
  import -window "$win" "png:$root/docs/$4"
  xdotool windowraise "$win" mousemove --window "$win" 5 5 key "$5"
}

shoot EXAMPLE.csv 'No heat map was made' 0.5 message.png Return
shoot genome.txt 'No heat map was made' 0.5 too-big.png Return
shoot genes15000.txt 'Drawing the heat map' 3 progress.png Escape
echo "wrote docs/main-window.png, viewer.png, find.png, pick.png, close-up.png, zoomed.png, cut.png,"
echo "message.png, too-big.png and progress.png"
