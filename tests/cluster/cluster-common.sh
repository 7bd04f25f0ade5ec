# Sourced by the cluster tests: a scratch folder with twelve data files of the regression
# example, the sequential batch over them that the distributed runs must reproduce, and the
# checks both recipes share. Needs $cli (the built tessaly-cli) and $source (the source tree).
set -euo pipefail
scratch=$(mktemp -d "${TMPDIR:-/tmp}/tessaly-cluster.XXXXXX")
mkdir "$scratch/data" "$scratch/sequential"
# Twelve sites: the example's islands with one data row left out per file, so the rows differ.
files=12
for ((k = 1; k <= files; k++)); do
  awk -v k="$k" 'NR != k + 1' "$source/examples/regression/islands.txt" >"$scratch/data/site$k.txt"
done
analysis=(regression --data "$scratch/data/site1.txt" --seed 42 --iterations 300)
(cd "$scratch/sequential" && "$cli" "${analysis[@]}" --batch "$scratch/data" >/dev/null)
# The options as a user types them in the scratch folder: relative paths, which the recipes
# must make absolute before their tasks run elsewhere.
relative=(regression data results --data data/site1.txt --seed 42 --iterations 300)

fail() { echo "FAILED: $*" >&2; exit 1; }

# Every file the sequential batch wrote must be there, byte for byte, in the results folder.
compare_with_sequential() {
  local results=$1 f
  for f in "$scratch"/sequential/*.txt; do
    cmp "$f" "$results/$(basename "$f")" || fail "differs: $(basename "$f")"
  done
  [ ! -e "$results/BatchIncomplete.txt" ] || fail "BatchIncomplete.txt left beside a complete batch"
  echo "$(ls "$scratch"/sequential | wc -l) files identical to the sequential batch"
}

# Site 10, the second file of the batch (which takes the files in name order), is emptied
# before the first run, so that its task fails ("Row and Column counts incorrect.") while the
# later tasks still have to run, and is given back before the rerun.
break_one_file() {
  cp "$scratch/data/site10.txt" "$scratch/site10.good"
  : >"$scratch/data/site10.txt"
}
mend_the_file() {
  cp "$scratch/site10.good" "$scratch/data/site10.txt"
}

# After the run with the broken file: no merged summary, the failed file listed with the rerun
# command, the reports of the other eleven files and nothing a task should not have written;
# the task summaries sort in numeric order.
check_incomplete() {
  local results=$1 listed
  [ ! -e "$results/BatchSummary.txt" ] || fail "BatchSummary.txt written although a file failed"
  [ -f "$results/BatchIncomplete.txt" ] || fail "no BatchIncomplete.txt"
  listed=$(grep -v '^#' "$results/BatchIncomplete.txt")
  [ "$listed" = "$(printf '2\tfailed\t%s' "$scratch/data/site10.txt")" ] ||
    fail "BatchIncomplete.txt lists: $listed"
  grep -q -- '--rerun' "$results/BatchIncomplete.txt" || fail "BatchIncomplete.txt gives no rerun command"
  local expected actual
  expected=$(cd "$scratch/sequential" && ls Summary*.txt | grep -vx Summarysite10.txt | sort)
  expected=$(printf '%s\nBatchIncomplete.txt\ntasks' "$expected" | sort)
  actual=$(ls "$results" | sort)
  [ "$actual" = "$expected" ] || fail "the results folder holds: $actual"
  actual=$(cd "$results/tasks" && ls task-*.txt | tr '\n' ' ')
  [ "$actual" = "task-01.txt task-03.txt task-04.txt task-05.txt task-06.txt task-07.txt task-08.txt task-09.txt task-10.txt task-11.txt task-12.txt " ] ||
    fail "task summaries: $actual"
  grep -q "Row and Column counts incorrect." "$results/tasks/task-02.err" ||
    fail "task-02.err: $(cat "$results/tasks/task-02.err")"
}
