#!/usr/bin/env bash
# Runs a Tessaly batch with GNU parallel on one or more machines: one job per ".txt" file of
# a folder, each analysing its file exactly as the sequential batch would, then merges their
# summaries into BatchSummary.txt.
#
#   parallel-batch.sh ANALYSIS DATA_DIR RESULTS_DIR [analysis options ...]
#
# RESULTS_DIR receives the "Summary" report of every file, the per-job summaries (task-N.txt)
# and BatchSummary.txt: byte for byte the file a sequential `tessaly-cli ANALYSIS ... --batch
# DATA_DIR` writes. PARALLEL_OPTIONS passes options to parallel (for example "-j 8" or
# "--sshloginfile hosts" where every host sees the same folders). Set TESSALY_CLI to the
# program's path if it is not on PATH.
set -euo pipefail

# shellcheck source=batch-args.sh
. "$(dirname "$0")/batch-args.sh"

cd "$results"
status=0
# shellcheck disable=SC2086 # PARALLEL_OPTIONS holds several words on purpose
seq 1 "$count" | parallel ${PARALLEL_OPTIONS:-} -q --will-cite --halt never \
  "$cli" "$analysis" "$@" --batch "$data" --batch-task {} --out task-{}.txt || status=1
parts=()
for ((k = 1; k <= count; k++)); do parts+=("task-$k.txt"); done
"$cli" batch-merge "${parts[@]}" --out BatchSummary.txt || status=1
exit "$status"
