#pragma once
// The variable dictionary: one definition row per data grid variable (short and long name,
// width, type, decimals, missing-value code, justification), as the dictionary window edits
// it. The missing-value code of row n decides which cells of variable n are usable.
#include "core/stats/StatsPackage.h"

#include <string>
#include <vector>

namespace tessaly {

// The headings of row 0.
const std::vector<std::string>& DictionaryHeadings();

// The dictionary as the window shows it with no variables defined: the headings and one
// default row for each variable (at least one row).
void ResetDictionary(StatsPackage& package);

// Fills row n with the default definition ("VAR.n", "VARIABLE n", "8", "F", "2", the missing
// code of the missing-value option, the justification letter of its option) and renumbers
// column 0 from 1.
void Defaults(StatsPackage& package, int n);

// The dictionary window as it opens: 8 columns, GridVariableCount + 1 rows (2 without
// variables), the headings; row 1 gets the defaults when its flag is clear.
void PrepareDictionary(StatsPackage& package);

// A new default row before row n; rows n and after move down with their flags.
void InsertRowBefore(StatsPackage& package, int n);
// Removes row n (at least one row stays; the last row is cleared first); rows below move up.
void DeleteRow(StatsPackage& package, int n);
// The down-arrow key on the last row: a new default row.
void AppendDefaultRow(StatsPackage& package);

// The letter in parentheses of a combo item: "(F)loating point" gives "F".
std::string ItemLetter(const std::string& item);
const std::vector<std::string>& TypeItems();
const std::vector<std::string>& JustifyItems();

// The first row (1-based) with an empty definition cell in columns 1 to 7, 0 when all rows
// are complete.
int FirstIncompleteRow(const StatsPackage& package);

// The "OK" check: with a row incomplete, shows "Error! A definition entry for one or more
// variables missing!" and returns false. Otherwise every dictionary row has its data grid
// column (the grid grows, never shrinks) and, with `renameVariables`, each column takes its
// row's short name (without it only unnamed columns do); returns true.
bool ApplyDictionary(StatsPackage& package, Messages& messages, bool renameVariables = true);

// A new variable's definition at position n, as the predictions add their columns.
void InsertVariableRow(StatsPackage& package, int n, Messages& messages);

} // namespace tessaly
