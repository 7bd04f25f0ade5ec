#pragma once
// Writers of simulated data sets: one "Sim" file per simulation, written while a run goes
// on, into the folder the caller gives (the current directory in the program).
#include "core/toolkit/Matrix.h"
#include "core/toolkit/Messages.h"
#include "core/toolkit/StringGrid.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace tessaly {

// "Sim<number>.txt", or "Sim<number>_<sub>.txt" when sub is not 0.
std::string SimFileName(std::int32_t number, std::int32_t sub = 0);

// Writes a simulated matrix grid (titles included) as a data-matrix file. On failure it
// shows "Error writing file." then "Error saving simulation...Aborting." and sets
// `abortRequested`, so the run stops at its next step.
bool SaveSimulation(const std::filesystem::path& folder, std::int32_t number, std::int32_t sub,
                    const StringGrid& grid, Messages& messages, bool& abortRequested);

// Column files: first line "species " + label(s), then n lines "species<k> <values>".
// A failure shows "Error writing file." and the run goes on.
bool SaveOneColumnToFile(const std::filesystem::path& folder, std::int32_t number, std::int32_t n,
                         const std::vector<double>& values, const std::string& label,
                         Messages& messages);
bool SaveTwoColumnsToFile(const std::filesystem::path& folder, std::int32_t number, std::int32_t n,
                          const std::vector<double>& first, const std::vector<double>& second,
                          const std::string& label1, const std::string& label2, Messages& messages);
bool SaveTwoColumnsToFile_Real_Integer(const std::filesystem::path& folder, std::int32_t number,
                                       std::int32_t n, const std::vector<double>& reals,
                                       const std::vector<std::int32_t>& integers,
                                       const std::string& label1, const std::string& label2,
                                       Messages& messages);
bool SaveTwoColumnsToFile_Labels(const std::filesystem::path& folder, std::int32_t number,
                                 std::int32_t n, const std::vector<double>& values,
                                 const std::vector<std::string>& texts, const std::string& label1,
                                 const std::string& label2, Messages& messages);
bool SaveNumberLineToFile(const std::filesystem::path& folder, std::int32_t number, std::int32_t n,
                          const std::vector<double>& values, Messages& messages);

// Matrices held outside a grid, written under the main grid's titles. _2 reads data
// column c of row r from element (c, r) of a matrix that keeps index 0 for the titles;
// _4 from element (c - 1, r - 1); _3 writes reals in the general float format.
bool SaveSimulation_2(const std::filesystem::path& folder, std::int32_t number, std::int32_t sub,
                      const StringGrid& mainGrid, const Matrix& matrix, Messages& messages);
bool SaveSimulation_3(const std::filesystem::path& folder, std::int32_t number, std::int32_t sub,
                      const StringGrid& mainGrid, const Real_Matrix& matrix, Messages& messages);
bool SaveSimulation_4(const std::filesystem::path& folder, std::int32_t number, std::int32_t sub,
                      const StringGrid& mainGrid, const Matrix& matrix, Messages& messages);

} // namespace tessaly
