# Shared by slurm-batch.sh and parallel-batch.sh (sourced, not run): reads
# "ANALYSIS DATA_DIR RESULTS_DIR [analysis options ...]" into $analysis, $data and $results
# (absolute), leaves the analysis options in "$@", finds tessaly-cli ($cli) and counts the
# files of the batch ($count), whose order `tessaly-cli batch-list` gives.
script=$(basename "$0")
if [ $# -lt 3 ]; then
  sed -n '2,/^set -euo/p' "$0" | sed '$d; s/^# \{0,1\}//' >&2
  exit 2
fi
analysis=$1
data=$(cd "$2" && pwd)
mkdir -p "$3"
results=$(cd "$3" && pwd)
shift 3
cli=${TESSALY_CLI:-tessaly-cli}
cli=$(command -v "$cli") || { echo "$script: tessaly-cli not found" >&2; exit 2; }
# The biogeography and spatial batches take the folder's rasters beside its .txt files.
maps=()
case "$analysis" in biogeography | spatial) maps=(--maps) ;; esac
count=$("$cli" batch-list "${maps[@]}" "$data" | wc -l)
if [ "$count" -eq 0 ]; then
  echo "$script: no files to analyse in $data" >&2
  exit 1
fi
