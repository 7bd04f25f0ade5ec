# The regression randomization test written plainly in R, to compare speeds with
# RegressionBench (BM_RegressionRun/1000/50000): 1000 pairs, 50000 shuffles of Y,
# a least-squares fit of each. Run with: Rscript bench/RegressionReference.R
set.seed(2024)
n <- 1000
iterations <- 50000
area <- 1 + 999 * runif(n)
species <- 5 + 0.04 * area + 20 * runif(n)

with_lm <- function() {
  slopes <- numeric(iterations); intercepts <- numeric(iterations); rs <- numeric(iterations)
  for (i in seq_len(iterations)) {
    y <- sample(species)
    fit <- lm(y ~ area)
    intercepts[i] <- coef(fit)[1]; slopes[i] <- coef(fit)[2]; rs[i] <- cor(area, y)
  }
  c(mean(slopes), mean(intercepts), mean(rs))
}

# The same with the bare least-squares sums, as lean as plain R gets.
with_sums <- function() {
  slopes <- numeric(iterations); intercepts <- numeric(iterations); rs <- numeric(iterations)
  mx <- mean(area); dx <- area - mx; ssx <- sum(dx * dx)
  for (i in seq_len(iterations)) {
    y <- sample(species)
    my <- mean(y); dy <- y - my
    cxy <- sum(dx * dy)
    slopes[i] <- cxy / ssx; intercepts[i] <- my - mx * slopes[i]
    rs[i] <- cxy / sqrt(ssx * sum(dy * dy))
  }
  c(mean(slopes), mean(intercepts), mean(rs))
}

report <- function(label, t) cat(label, "cpu", t[["user.self"]] + t[["sys.self"]], "s, elapsed", t[["elapsed"]], "s\n")
report("lm():", system.time(with_lm()))
report("sums:", system.time(with_sums()))
