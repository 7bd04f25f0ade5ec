#!/usr/bin/env bash
# The statistics package at 10^6 rows by 10 variables beside R, in one run: a data file of
# y on x1 .. x10 is written once (ROWS rows, default 1000000), then R's read.table and lm
# (bench/StatsScaleReference.R), tessaly-cli block-regression and the same with --precise read
# and fit it; each line gives the elapsed time and the peak resident memory.
# Usage: bench/stats-scale.sh TESSALY-CLI [ROWS]    (needs Rscript and GNU time)
set -euo pipefail
cli=$(readlink -f "$1")
rows=${2:-1000000}
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
data="$work/scale.txt"
Rscript -e "
set.seed(2024); n <- $rows
x <- matrix(round(runif(n * 10, 0, 100), 3), ncol = 10)
y <- 5 + x %*% (0.1 * (1:10)) + rnorm(n, 0, 3)
lines <- paste0('r', 1:n, ' ', sprintf('%.4f', y), ' ',
                apply(x, 1, function(r) paste(sprintf('%.3f', r), collapse = ' ')))
con <- file('$data', 'wb')
writeLines(c('obs y x1 x2 x3 x4 x5 x6 x7 x8 x9 x10', lines), con, sep = '\r\n')
close(con)"
echo "data: $rows rows, $(du -m "$data" | cut -f1) MB"
measure() {
  local label=$1; shift
  /usr/bin/time -f "%e %M" -o "$work/time" "$@" > "$work/out" 2> "$work/err" || {
    cat "$work/err" >&2; exit 1; }
  read -r seconds kilobytes < "$work/time"
  printf '%-28s %7.2f s %8.0f MB\n' "$label" "$seconds" "$((kilobytes / 1024))"
  grep -h "^R:\|^Constant" "$work/out" "$work/err" | sed 's/^/    /' || true
}
measure "R read.table + lm" Rscript "$here/StatsScaleReference.R" "$data"
blocks="x1,x2,x3,x4,x5,x6,x7,x8,x9,x10"
measure "tessaly-cli block-regression" "$cli" block-regression --data "$data" --dep y --block "$blocks"
measure "  with --precise" "$cli" block-regression --data "$data" --dep y --block "$blocks" --precise
