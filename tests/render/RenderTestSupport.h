#pragma once
// What the rendering layer's tests share: small grids, distributions and colour checks.
#include "core/toolkit/StringGrid.h"
#include "render/NullDistributionPainter.h"

#include <QColor>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tessaly::render::testing {

StringGrid Grid(const std::vector<std::vector<std::string>>& rows);

// The distribution of `simulated` values against `observed`, as a run fills it.
NullDistribution Distribution(std::vector<double> simulated, double observed);

// Colours equal up to the rounding of a scale's interpolation and of antialiasing.
void ExpectColor(QColor actual, QColor expected, const char* where, int tolerance = 2);

} // namespace tessaly::render::testing
