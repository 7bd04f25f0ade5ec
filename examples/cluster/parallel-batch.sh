#!/usr/bin/env bash
# Runs a Tessaly batch with GNU parallel on one or more machines: one job per ".txt" file of
# a folder, each analysing its file exactly as the sequential batch would, then merges their
# summaries into BatchSummary.txt.
#
#   parallel-batch.sh ANALYSIS DATA_DIR RESULTS_DIR [analysis options ...]
#   parallel-batch.sh --rerun RESULTS_DIR
#
# RESULTS_DIR receives the "Summary" report of every file and, once every file is done,
# BatchSummary.txt: byte for byte the file a sequential `tessaly-cli ANALYSIS ... --batch
# DATA_DIR` writes. Where a file fails, no BatchSummary.txt is written: BatchIncomplete.txt
# lists the files left, and --rerun RESULTS_DIR analyses only those. Paths among the analysis
# options may be relative. PARALLEL_OPTIONS passes options to parallel (for example "-j 8" or
# "--sshloginfile hosts" where every host sees the same folders). Set TESSALY_CLI to the
# program's path if it is not on PATH.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=examples/cluster/batch-tasks.sh
. "$here/batch-tasks.sh"

case ${1:-} in
  -h | --help) sed -n '2,/^set -euo/p' "$0" | sed '$d; s/^# \{0,1\}//'; exit 0 ;;
  --rerun) [ $# -eq 2 ] || batch_fail "usage: $batch_script --rerun RESULTS_DIR"; batch_load "$2" ;;
  *) batch_prepare "$@"; batch_load "$results" ;;
esac
command -v parallel >/dev/null || batch_fail "GNU parallel not found"

status=0
mapfile -t todo < <(batch_unfinished)
if [ ${#todo[@]} -gt 0 ]; then
  # shellcheck disable=SC2016,SC2086 # the inner script is bash's; PARALLEL_OPTIONS holds words
  printf '%s\n' "${todo[@]}" | parallel ${PARALLEL_OPTIONS:-} -q --will-cite --halt never \
    bash -c '. "$0"; batch_load "$1"; batch_run_file "$2"' "$here/batch-tasks.sh" "$results" {} ||
    status=1
fi
batch_merge "$here/parallel-batch.sh" || status=1
exit "$status"
