#!/usr/bin/env bash
# The job of the Slurm recipe: slurm-batch.sh submits it as the array of tasks (each analyses
# the files its line of the plan lists) and as the merge. Edit the #SBATCH lines below for
# your site; the time limit is that of one task, which analyses --files-per-task files.
# Remove one "#" from a "##SBATCH" line to use it.
#SBATCH --job-name=tessaly-batch
#SBATCH --time=04:00:00
#SBATCH --ntasks=1
#SBATCH --cpus-per-task=1
#SBATCH --mem-per-cpu=2G
##SBATCH --account=YOUR_ACCOUNT
##SBATCH --partition=YOUR_PARTITION

# Arguments: RECIPES_DIR RESULTS_DIR (PLAN_FILE | --merge)
set -euo pipefail
recipes=$1
results=$2
# shellcheck source=examples/cluster/batch-tasks.sh
. "$recipes/batch-tasks.sh"
batch_script=slurm-batch.sh
batch_load "$results"

if [ "$3" = --merge ]; then
  batch_merge "$recipes/slurm-batch.sh"
  exit
fi
status=0
for k in $(sed -n "$((${SLURM_ARRAY_TASK_ID:?not an array task} + 1))p" "$3"); do
  batch_run_file "$k" || status=1
done
exit "$status"
