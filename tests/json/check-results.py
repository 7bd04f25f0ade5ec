#!/usr/bin/env python3
"""Reads the --json and --simulated-values files of every analysis command with Python's own
json and csv modules and compares them with the numbers of the printed report.

Usage: check-results.py TESSALY-CLI EXAMPLES-DIR
The commands run in EXAMPLES-DIR, as the user guide shows them; their files go to a
temporary folder. Exit status 0 when everything agrees, 1 otherwise.
"""
import csv
import json
import math
import os
import re
import subprocess
import sys
import tempfile

NUMBER = r"-?\d+(?:\.\d+)?(?:E[+-]\d+)?"
failures = []


def check(condition, message):
    if not condition:
        failures.append(message)


def printed_equal(value, text, decimals=5, digits=7):
    """True when `text` is `value` as the report prints it: rounded at the coarser of
    `digits` significant digits and `decimals` decimals."""
    printed = float(text)
    step = 10.0 ** -decimals
    if value != 0 and math.isfinite(value):
        step = max(step, 10.0 ** (math.floor(math.log10(abs(value))) - digits + 1))
    return abs(value - printed) <= step / 2 + abs(value) * 1e-12 + 1e-12


def run(cli, examples, args, folder):
    result = subprocess.run([cli] + args, cwd=examples, capture_output=True)
    if result.returncode != 0:
        failures.append(f"{' '.join(args)}: exit {result.returncode}: {result.stderr!r}")
    return result.stdout.decode("latin-1")


def report_blocks(report):
    """The statistics blocks of a report in order: each a dict of its lines' label: text and
    its histogram rows (lower, upper, count)."""
    blocks = []
    lines = report.split("\r\n")
    for i, line in enumerate(lines):
        if not line.startswith("Observed ") or " = " not in line:
            continue
        block = {"observed": line.split(" = ")[1], "histogram": []}
        for following in lines[i + 1:]:
            if following.startswith("Observed "):
                break
            m = re.fullmatch(r"(Mean|Variance) of simulated .+ = (" + NUMBER + ")", following)
            if m:
                block[m.group(1).lower()] = m.group(2)
            m = re.fullmatch(r"p\(observed (<|>)= expected\) = (" + NUMBER + ")", following)
            if m:
                block["pLower" if m.group(1) == "<" else "pUpper"] = m.group(2)
            m = re.fullmatch(r"Number of times observed .+ (<|=|>) simulated .+ = (\d+)", following)
            if m:
                key = {"<": "observedLess", "=": "observedEqual", ">": "observedGreater"}
                block[key[m.group(1)]] = int(m.group(2))
            m = re.fullmatch(r"Standardized Effect Size = (" + NUMBER + ")", following)
            if m:
                block["ses"] = m.group(1)
            m = re.fullmatch(r"(" + NUMBER + ") (" + NUMBER + r")  (\d+)", following)
            if m:
                block["histogram"].append((m.group(1), m.group(2), int(m.group(3))))
            if following.startswith("______") and block["histogram"]:
                break
        blocks.append(block)
    return blocks


def check_statistics(name, document, report, printed_keys, simulated_csv):
    blocks = report_blocks(report)
    check(len(blocks) >= len(printed_keys), f"{name}: {len(blocks)} blocks in the report")
    iterations = document["inputs"]["iterations"]
    for key, block in zip(printed_keys, blocks):
        statistic = document["statistics"][key]
        where = f"{name} {key}"
        for field in ("observed", "mean", "variance", "pLower", "pUpper", "ses"):
            check(field in block and printed_equal(statistic[field], block[field]),
                  f"{where} {field}: {statistic.get(field)} printed {block.get(field)}")
        for field in ("observedLess", "observedEqual", "observedGreater"):
            check(statistic[field] == block.get(field), f"{where} {field}")
        bins = statistic["histogram"]
        check(len(bins) == 12 and len(block["histogram"]) == 12, f"{where} histogram bins")
        for mine, printed in zip(bins, block["histogram"]):
            check(printed_equal(mine["lower"], printed[0]) and
                  printed_equal(mine["upper"], printed[1]) and mine["count"] == printed[2],
                  f"{where} bin {mine} printed {printed}")
        check(sum(b["count"] for b in bins) == iterations, f"{where} histogram total")

    with open(simulated_csv, newline="") as f:
        rows = list(csv.reader(f))
    # The simulated values have a column for each statistic the run computed; the others are
    # null in the document.
    computed = [key for key, value in document["statistics"].items() if value is not None]
    check(rows[0] == computed, f"{name} CSV header {rows[0]}")
    check(len(rows) == iterations + 1, f"{name} CSV has {len(rows) - 1} rows, not {iterations}")
    for column, key in enumerate(rows[0]):
        values = [float(row[column]) for row in rows[1:]]
        mean = sum(values) / len(values)
        statistic = document["statistics"][key]
        check(math.isclose(mean, statistic["mean"], rel_tol=1e-12, abs_tol=1e-12),
              f"{name} CSV {key} mean {mean} against {statistic['mean']}")
        observed = statistic["observed"]
        less = sum(1 for v in values if abs(observed - v) > 1e-15 and observed < v)
        check(less == statistic["observedLess"], f"{name} CSV {key} observedLess")


def check_fits(name, document, report):
    lines = report.split("\r\n")
    tables = [i for i, line in enumerate(lines) if line.split() == ["R", "R2", "F", "Prob.>F",
                                                                    "DF1", "DF2"]]
    check(len(tables) == len(document["fits"]) and tables, f"{name}: {len(tables)} fits printed")
    for fit, at in zip(document["fits"], tables):
        r, r2, f, p, df1, df2 = lines[at + 1].split()
        for value, text in ((fit["R"], r), (fit["RSquared"], r2), (fit["F"], f),
                            (fit["probabilityF"], p), (fit["df1"], df1), (fit["df2"], df2)):
            check(printed_equal(value, text, 3, 99), f"{name} {fit['heading']}: {value} {text}")
        adjusted = lines[at + 2].split(" = ")[1]
        check(printed_equal(fit["adjustedRSquared"], adjusted, 3, 99), f"{name} adjusted R2")
        see = lines[at + 4].split(" = ")[1]
        check(printed_equal(fit["stdErrorOfEstimate"], see, 3, 99), f"{name} std. error")
        for j, coefficient in enumerate(fit["coefficients"]):
            fields = lines[at + 7 + j].split()
            check(fields[0] == coefficient["variable"], f"{name} variable {fields[0]}")
            for key, text in zip(("beta", "B", "standardError", "t", "p", "VIF", "tolerance"),
                                 fields[1:8]):
                check(printed_equal(coefficient[key], text, 3, 99),
                      f"{name} {coefficient['variable']} {key}: {coefficient[key]} {text}")
        constant = next(l for l in lines[at:] if l.startswith("Constant = "))
        check(printed_equal(fit["constant"], constant.split(" = ")[1], 3, 99), f"{name} constant")


def main():
    cli, examples = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    analyses = [
        ("biogeography", ["biogeography", "--map", "biogeography/areamap.txt", "--species",
                          "biogeography/species", "--seed", "7", "--iterations", "40"],
         ["index"]),
        ("spatial", ["spatial", "--map", "spatial/areamap.txt", "--range",
                     "spatial/ranges/Clumped.txt", "--seed", "5", "--iterations", "50",
                     "--statistic", "edge"], ["index", "variance"]),
        ("regression", ["regression", "--data", "regression/islands.txt", "--x", "3", "--y",
                        "2", "--seed", "2024", "--iterations", "200"],
         ["intercept", "slope", "r"]),
        ("density", ["density", "--data", "density/breeding_pairs.txt", "--x", "1", "--seed",
                     "11", "--iterations", "100"], ["growthRate", "intercept"]),
    ]
    with tempfile.TemporaryDirectory() as folder:
        for name, args, printed in analyses:
            document_path = os.path.join(folder, name + ".json")
            csv_path = os.path.join(folder, name + ".csv")
            report = run(cli, examples, args + ["--json", document_path, "--simulated-values",
                                                csv_path], folder)
            with open(document_path) as f:
                document = json.load(f)
            check(document["analysis"] == name, f"{name}: analysis {document['analysis']}")
            check_statistics(name, document, report, printed, csv_path)
        for name, args in (
                ("block-regression", ["block-regression", "--data", "stats/islands.txt", "--dep",
                                      "richness", "--block", "area", "--block",
                                      "elevation,rainfall"]),
                ("stepwise", ["stepwise", "--data", "stats/islands.txt", "--dep", "richness",
                              "--vars", "area,elevation,rainfall", "--in-prob", ".5",
                              "--out-prob", ".6"])):
            document_path = os.path.join(folder, name + ".json")
            report = run(cli, examples, args + ["--json", document_path], folder)
            with open(document_path) as f:
                check_fits(name, json.load(f), report)
    for failure in failures:
        print("MISMATCH:", failure)
    print(f"{len(failures)} mismatches")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
