#!/usr/bin/env bash
# Runs a Tessaly batch on a Slurm cluster. The ".txt" files of a folder are shared out among
# the tasks of one job array, a chunk of files per task, so that any number of files fits the
# cluster's array limit; a merge job that starts once every task has succeeded writes
# BatchSummary.txt, byte for byte the file a sequential `tessaly-cli ANALYSIS ... --batch
# DATA_DIR` writes.
#
#   slurm-batch.sh [--files-per-task N] [--max-running N] ANALYSIS DATA_DIR RESULTS_DIR [analysis options ...]
#   slurm-batch.sh --rerun RESULTS_DIR
#
# Example (the regression test of columns 1 and 2 over every file of data/, seed 42):
#   slurm-batch.sh regression data results --data data/site01.txt --seed 42 --iterations 5000
#
# The jobs run tessaly-batch.sbatch, which lies beside this script: edit its #SBATCH lines for
# your site (account, partition, time limit of one task, memory). SBATCH_OPTIONS adds options
# to every sbatch call. Paths among the analysis options may be relative: they are made
# absolute before the jobs start. Give a positive --seed to make the batch repeatable. Set
# TESSALY_CLI to the program's path if it is not on PATH.
#
#   --files-per-task N   files one array task analyses (default: the fewest that keep the
#                        array within the cluster's MaxArraySize; 1 for a small batch)
#   --max-running N      array tasks running at once (default 100)
#   --rerun RESULTS_DIR  submits again only the files that failed or are missing, and a new
#                        merge; the batch's options are those recorded in RESULTS_DIR
#
# RESULTS_DIR receives the "Summary" report of every file and, once every file is done,
# BatchSummary.txt. Where a file fails (its analysis stopped on a message, or its task ran out
# of time), no BatchSummary.txt is written: BatchIncomplete.txt lists the files left and the
# rerun command. The tasks' messages are in RESULTS_DIR/tasks (see batch-tasks.sh).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=examples/cluster/batch-tasks.sh
. "$here/batch-tasks.sh"

usage() { sed -n '2,/^set -euo/p' "$0" | sed '$d; s/^# \{0,1\}//'; }
positive() {
  [[ "$2" =~ ^[1-9][0-9]*$ ]] || batch_fail "$1 needs a positive whole number, not '$2'"
}

files_per_task=0
max_running=100
rerun=""
while [ $# -gt 0 ]; do
  case $1 in
    -h | --help) usage; exit 0 ;;
    --files-per-task) positive "$1" "${2:-}"; files_per_task=$2; shift 2 ;;
    --max-running) positive "$1" "${2:-}"; max_running=$2; shift 2 ;;
    --rerun) rerun=${2:?--rerun needs the RESULTS_DIR of the batch}; shift 2 ;;
    -*) batch_fail "unknown option $1 (--help)" ;;
    *) break ;;
  esac
done
command -v sbatch >/dev/null || batch_fail "sbatch not found: this recipe needs a Slurm cluster"

if [ -n "$rerun" ]; then
  [ $# -eq 0 ] || batch_fail "--rerun takes only the RESULTS_DIR; the batch's options are recorded there"
  batch_load "$rerun"
  # Files of a batch whose jobs are still queued or running are not yet unfinished.
  if [ -f "$tasks/jobs" ]; then
    queued=$(squeue -h -u "$(id -un)" -o %F 2>/dev/null | sort -u)
    for job in $(cat "$tasks/jobs"); do
      if grep -qx "$job" <<<"$queued"; then
        batch_fail "job $job of this batch is still queued or running; rerun once it has ended"
      fi
    done
  fi
else
  batch_prepare "$@"
  batch_load "$results"
fi

mapfile -t todo < <(batch_unfinished)
if [ ${#todo[@]} -eq 0 ]; then
  echo "$batch_script: every file of the batch is done; merging"
  batch_merge "$here/slurm-batch.sh"
  exit
fi

# The cluster's array limit: task indices run from 0 to MaxArraySize - 1.
limit=$(scontrol show config 2>/dev/null | sed -n 's/^MaxArraySize *= *\([0-9][0-9]*\).*/\1/p')
limit=${limit:-1001}
[ "$limit" -gt 0 ] || batch_fail "this cluster allows no job arrays (MaxArraySize = 0)"
files=${#todo[@]}
if [ "$files_per_task" -eq 0 ]; then
  files_per_task=$(((files + limit - 1) / limit))
fi
array_tasks=$(((files + files_per_task - 1) / files_per_task))
if [ "$array_tasks" -gt "$limit" ]; then
  batch_fail "$files files at $files_per_task per task need $array_tasks array tasks; this cluster allows $limit (MaxArraySize): give a larger --files-per-task"
fi

# The plan of this submission: line i + 1 lists the files of array task i.
plans=$(find "$tasks" -maxdepth 1 -name 'plan-*.txt' | wc -l)
plan=$tasks/plan-$((plans + 1)).txt
for ((i = 0; i < array_tasks; i++)); do
  echo "${todo[*]:i*files_per_task:files_per_task}"
done >"$plan"

job=$here/tessaly-batch.sbatch
# shellcheck disable=SC2086 # SBATCH_OPTIONS holds several words on purpose
array=$(sbatch --parsable ${SBATCH_OPTIONS:-} --array=0-$((array_tasks - 1))%"$max_running" \
  --chdir="$results" --output="$tasks/slurm-%A_%a.out" "$job" "$here" "$results" "$plan")
array=${array%%;*}
# Recorded at once, so that a rerun waits for these jobs whatever happens next.
echo "$array" >>"$tasks/jobs"
# The merge starts once every task succeeded; where a task failed, the same merge starts after
# it to list what is left. The one whose condition can no longer be met is cancelled.
# shellcheck disable=SC2086
merge=$(sbatch --parsable ${SBATCH_OPTIONS:-} --job-name=tessaly-merge \
  --dependency=afterok:"$array" --kill-on-invalid-dep=yes --chdir="$results" \
  --output="$tasks/merge-%j.out" "$job" "$here" "$results" --merge)
# shellcheck disable=SC2086
listing=$(sbatch --parsable ${SBATCH_OPTIONS:-} --job-name=tessaly-merge \
  --dependency=afternotok:"$array" --kill-on-invalid-dep=yes --chdir="$results" \
  --output="$tasks/merge-%j.out" "$job" "$here" "$results" --merge)
echo "${merge%%;*} ${listing%%;*}" >>"$tasks/jobs"
count_of() { if [ "$1" -eq 1 ]; then echo "1 $2"; else echo "$1 ${2}s"; fi; }
echo "submitted job array $array: $(count_of "$files" file) in $(count_of "$array_tasks" task)" \
  "of up to $(count_of "$files_per_task" file), at most $max_running running at once;" \
  "the merge is job ${merge%%;*} (job ${listing%%;*} where a task fails)"
