# Sourced by the cluster tests: a scratch folder with six data files of the regression
# example, and the sequential batch over them that the distributed runs must reproduce.
# Needs $cli (the built tessaly-cli) and $source (the source tree).
set -euo pipefail
scratch=$(mktemp -d "${TMPDIR:-/tmp}/tessaly-cluster.XXXXXX")
mkdir "$scratch/data" "$scratch/sequential"
# Six sites: the example's islands with one data row left out per file, so the rows differ.
for k in 1 2 3 4 5 6; do
  awk -v k="$k" 'NR != k + 1' "$source/examples/regression/islands.txt" >"$scratch/data/site$k.txt"
done
analysis=(regression --data "$scratch/data/site1.txt" --seed 42 --iterations 300)
(cd "$scratch/sequential" && "$cli" "${analysis[@]}" --batch "$scratch/data" >/dev/null)

# Every file the sequential batch wrote must be there, byte for byte, in the results folder.
compare_with_sequential() {
  local results=$1 f
  for f in "$scratch"/sequential/*.txt; do
    cmp "$f" "$results/$(basename "$f")" || { echo "differs: $(basename "$f")" >&2; return 1; }
  done
  echo "$(ls "$scratch"/sequential | wc -l) files identical to the sequential batch"
}
