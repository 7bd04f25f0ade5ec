# R's side of bench/stats-scale.sh: the data matrix read with read.table (names in row 0, row
# labels in column 0, every variable numeric) and y fitted on all the other columns with lm and
# summarized, as a user of R would do it. Run with: Rscript bench/StatsScaleReference.R FILE
args <- commandArgs(trailingOnly = TRUE)
t0 <- proc.time()
header <- scan(args[1], what = "", nlines = 1, quiet = TRUE)
d <- read.table(args[1], header = TRUE, row.names = 1,
                colClasses = c("character", rep("numeric", length(header) - 1)))
t1 <- proc.time()
s <- summary(lm(y ~ ., data = d))
t2 <- proc.time()
cat(sprintf("R: read.table %.2f s, lm and summary %.2f s, constant %.6f\n",
            (t1 - t0)[["elapsed"]], (t2 - t1)[["elapsed"]], coef(s)[1, 1]))
