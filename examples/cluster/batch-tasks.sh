# shellcheck shell=bash
# What the cluster recipes share (sourced by slurm-batch.sh, tessaly-batch.sbatch and
# parallel-batch.sh, not run). A batch lives in its RESULTS_DIR:
#
#   Summary<name>          the report of each file, as the sequential batch writes it
#   BatchSummary.txt       the merged summary, written only once every file is done
#   BatchIncomplete.txt    instead, when files failed or are missing: one line per file
#                          (task number, "failed" or "missing", the file) and the rerun command
#   tasks/command          the program and the analysis options, NUL-separated
#   tasks/files.txt        the batch's files, absolute, in the order of the sequential batch
#   tasks/task-NN.txt      the summary row of file NN (numbered from 1, zero-padded so that
#                          the files sort in numeric order), written last, once the file is done
#   tasks/task-NN.err      the messages of file NN
#
# A task runs each of its files in a folder of its own and moves only that file's outputs
# into RESULTS_DIR, so tasks never write a file another task writes.
set -euo pipefail

batch_script=$(basename "$0")

batch_fail() {
  echo "$batch_script: $*" >&2
  exit 2
}

# Options of the analysis that name files or folders; relative ones are made absolute
# against the folder the recipe was started in, since the tasks run elsewhere. The spatial
# pattern's --batch-ranges DATA_DIR makes the listed files ranges on the --map.
batch_path_options=" --data --map --species --range --in --file --batch-ranges "
# Options the recipe sets itself, those a batch refuses (outputs and figures of one run), and
# --save-simulated, whose "Sim" files of every file would overwrite the others'.
batch_refused_options=" --batch --batch-list --batch-task --jobs --out --summary-csv --json --simulated-values --png --geotiff --asc --extra-statistics --save-simulated "

# Reads "ANALYSIS DATA_DIR RESULTS_DIR [analysis options ...]", checks them, makes the paths
# absolute and records the batch in RESULTS_DIR/tasks. Sets $results, $tasks, $cli, $count.
batch_prepare() {
  [ $# -ge 3 ] || batch_fail "usage: $batch_script [options] ANALYSIS DATA_DIR RESULTS_DIR [analysis options ...] (--help)"
  local analysis=$1 data_dir=$2 results_dir=$3
  shift 3
  [ -d "$data_dir" ] || batch_fail "$data_dir: not a folder"
  local data
  data=$(cd "$data_dir" && pwd)
  cli=${TESSALY_CLI:-tessaly-cli}
  cli=$(command -v "$cli") || batch_fail "tessaly-cli not found (set TESSALY_CLI to its path)"
  case $cli in /*) ;; *) cli=$PWD/$cli ;; esac

  local args=() option name value
  while [ $# -gt 0 ]; do
    option=$1
    shift
    name=${option%%=*}
    case " $batch_refused_options " in
      *" $name "*) batch_fail "$name: the recipe cannot take this option" ;;
    esac
    if [[ "$batch_path_options" == *" $name "* ]]; then
      if [[ "$option" == *=* ]]; then
        value=${option#*=}
      else
        [ $# -gt 0 ] || batch_fail "$name needs a value"
        value=$1
        shift
      fi
      [[ "$value" == /* ]] || value=$PWD/$value
      args+=("$name" "$value")
    else
      args+=("$option")
    fi
  done

  mkdir -p "$results_dir"
  results=$(cd "$results_dir" && pwd)
  tasks=$results/tasks
  if [ -e "$tasks" ] || [ -e "$results/BatchSummary.txt" ]; then
    batch_fail "$results holds an earlier batch; choose another folder, or rerun its unfinished files with --rerun $results"
  fi
  mkdir "$tasks"
  local name_in_folder maps=()
  # The biogeography and spatial batches take the folder's rasters beside its .txt files.
  case $analysis in biogeography | spatial) maps=(--maps) ;; esac
  : >"$tasks/files.txt"
  while IFS= read -r name_in_folder; do
    printf '%s\n' "$data/$name_in_folder" >>"$tasks/files.txt"
  done < <("$cli" batch-list "${maps[@]}" "$data")
  count=$(wc -l <"$tasks/files.txt")
  if [ "$count" -eq 0 ]; then
    rm -rf "$tasks"
    echo "$batch_script: no files to analyse in $data" >&2
    exit 1
  fi
  "$cli" "$analysis" --help >/dev/null 2>&1 || {
    rm -rf "$tasks"
    batch_fail "tessaly-cli has no analysis '$analysis'"
  }
  printf '%s\0' "$cli" "$analysis" "${args[@]}" >"$tasks/command"
}

# Reads the batch recorded in RESULTS_DIR. Sets $results, $tasks, $cli, $command (the
# analysis and its options) and $count.
batch_load() {
  [ -d "$1" ] || batch_fail "$1: not a folder"
  results=$(cd "$1" && pwd)
  tasks=$results/tasks
  if [ ! -f "$tasks/command" ] || [ ! -f "$tasks/files.txt" ]; then
    batch_fail "$results holds no batch of this recipe"
  fi
  mapfile -d '' -t command <"$tasks/command"
  cli=${command[0]}
  command=("${command[@]:1}")
  count=$(wc -l <"$tasks/files.txt")
}

# The name of file K's task files, without extension: task-07 in a batch of 12 files.
batch_task_name() {
  printf 'task-%0*d' "${#count}" "$1"
}

# Line K of the file list.
batch_file() {
  sed -n "$1p" "$tasks/files.txt"
}

# True when file K is done: its task summary holds the title line and one row.
batch_done() {
  local summary
  summary=$tasks/$(batch_task_name "$1").txt
  [ -f "$summary" ] && [ "$(grep -c . "$summary")" -eq 2 ]
}

# The numbers of the files not done, one a line.
batch_unfinished() {
  local k
  for ((k = 1; k <= count; k++)); do
    batch_done "$k" || echo "$k"
  done
}

# Analyses file K in a folder of its own; when the program ends without a message, moves the
# file's report into RESULTS_DIR and then publishes its summary row. False when it failed.
batch_run_file() {
  local k=$1 name work status=0 f
  name=$(batch_task_name "$k")
  work=$tasks/work-$name
  rm -rf "$work" "$tasks/$name.txt" "$tasks/$name.failed"
  mkdir "$work"
  (cd "$work" && exec "$cli" "${command[@]}" --batch-list "$tasks/files.txt" --batch-task "$k" \
    --out "$name.txt") 2>"$tasks/$name.err" || status=$?
  if [ "$status" -eq 0 ] && [ "$(grep -c . "$work/$name.txt" 2>/dev/null)" = 2 ]; then
    for f in "$work"/*; do
      [ -e "$f" ] || continue
      case $(basename "$f") in
        "$name.txt" | BatchSummary.txt) ;;
        *) mv -f "$f" "$results/" ;;
      esac
    done
    mv -f "$work/$name.txt" "$tasks/$name.txt"
    rm -rf "$work"
    return 0
  fi
  echo "$status" >"$tasks/$name.failed"
  rm -rf "$work"
  return 1
}

# The command that reruns the unfinished files of this batch with recipe $1, quoted for a shell.
batch_rerun_command() {
  printf '%q --rerun %q' "$1" "$results"
}

# Merges the task summaries into BatchSummary.txt when every file is done. Otherwise removes
# any BatchSummary.txt, writes BatchIncomplete.txt and fails; $1 is the recipe that reruns.
batch_merge() {
  local rerun unfinished k name state
  rerun=$(batch_rerun_command "$1")
  mapfile -t unfinished < <(batch_unfinished)
  if [ ${#unfinished[@]} -eq 0 ]; then
    local parts=()
    for ((k = 1; k <= count; k++)); do parts+=("$tasks/$(batch_task_name "$k").txt"); done
    "$cli" batch-merge "${parts[@]}" --out "$results/BatchSummary.txt"
    rm -f "$results/BatchIncomplete.txt"
    echo "$batch_script: all $count files done; $results/BatchSummary.txt written"
    return 0
  fi
  rm -f "$results/BatchSummary.txt"
  {
    echo "# ${#unfinished[@]} of $count files failed or are missing; BatchSummary.txt is written once every file is done."
    echo "# Messages: tasks/task-NN.err. Rerun only these files: $rerun"
    for k in "${unfinished[@]}"; do
      name=$(batch_task_name "$k")
      state=missing
      [ -f "$tasks/$name.failed" ] && state=failed
      printf '%s\t%s\t%s\n' "$k" "$state" "$(batch_file "$k")"
    done
  } >"$results/BatchIncomplete.txt.part"
  mv -f "$results/BatchIncomplete.txt.part" "$results/BatchIncomplete.txt"
  echo "$batch_script: ${#unfinished[@]} of $count files failed or are missing, listed in $results/BatchIncomplete.txt; rerun them with: $rerun" >&2
  return 1
}
