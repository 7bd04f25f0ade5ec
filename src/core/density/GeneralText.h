#pragma once
// The general float format of the fits' data grid ("%.15g" with the point, as
// FormatGeneral(value, kDataPoint) writes it) made cheap: a run writes millions of these texts.
#include <string>

namespace tessaly {

// Writes the text of FormatGeneral(value, kDataPoint) into `out` (at least 32 chars) and returns
// its length. Finite values from 1e-8 to 1e15 are formatted from their exact 15-digit rounding
// without the C library; the others go through FormatGeneral itself.
int GeneralText(double value, char* out);

// The number the text of FormatGeneral(value, kDataPoint) reads back as (TextToReal, which
// reads the point), worked out without the text: the fits see the series rounded to 15
// significant digits. NaN where the text is no number the reader takes (an infinity, a NaN,
// a value whose rounding overflows).
double RoundToGeneralDigits(double value);

// Assigns the same text to `cell`, reusing its storage.
void AssignGeneralText(std::string& cell, double value);

} // namespace tessaly
