#!/usr/bin/env bash
# Runs a Tessaly batch on a Slurm cluster: one array task per ".txt" file of a folder, each
# analysing its file exactly as the sequential batch would, then a job that waits for all of
# them and merges their summaries into BatchSummary.txt.
#
#   slurm-batch.sh ANALYSIS DATA_DIR RESULTS_DIR [analysis options ...]
#
# Example (the regression test of columns 1 and 2 over every file of data/, seed 42):
#   slurm-batch.sh regression data results --data data/site01.txt --seed 42 --iterations 5000
#
# RESULTS_DIR receives the "Summary" report of every file, the per-task summaries
# (task-N.txt) and, when every task is done, BatchSummary.txt: byte for byte the file a
# sequential `tessaly-cli ANALYSIS ... --batch DATA_DIR` writes. Give a positive --seed to make
# the batch repeatable. Set TESSALY_CLI to the program's path if it is not on PATH, and
# SBATCH_OPTIONS for your site's sbatch options (partition, account, time limit).
set -euo pipefail

# shellcheck source=batch-args.sh
. "$(dirname "$0")/batch-args.sh"

quoted=$(printf '%q ' "$cli" "$analysis" "$@" --batch "$data")
# shellcheck disable=SC2086 # SBATCH_OPTIONS holds several words on purpose
array=$(sbatch --parsable ${SBATCH_OPTIONS:-} --job-name=tessaly-batch --array=1-"$count" \
  --chdir="$results" --output=/dev/null --error="$results/task-%a.err" \
  --wrap "exec $quoted --batch-task \$SLURM_ARRAY_TASK_ID --out task-\$SLURM_ARRAY_TASK_ID.txt")

parts=""
for ((k = 1; k <= count; k++)); do parts+=" task-$k.txt"; done
# shellcheck disable=SC2086
merge=$(sbatch --parsable ${SBATCH_OPTIONS:-} --job-name=tessaly-merge \
  --dependency=afterany:"${array%%;*}" --chdir="$results" --output=/dev/null \
  --error="$results/merge.err" \
  --wrap "exec $(printf '%q' "$cli") batch-merge$parts --out BatchSummary.txt")
echo "submitted array job ${array%%;*} ($count tasks) and merge job ${merge%%;*}"
