#pragma once
// Number texts in one place: the lenient whole-number reading of typed fields, the strict
// text-to-real conversion, the process-wide decimal separator and the report formats.
#include <cstdint>
#include <string>
#include <string_view>

namespace tessaly {

// The process-wide decimal separator used by every conversion and format below.
// The desktop program starts it from the user's numeric locale; the command line and
// the tests keep '.'; the statistics settings can switch it.
char DecimalSeparator();
void SetDecimalSeparator(char separator);
// The separator of the user's numeric regional setting (LC_NUMERIC), '.' when unknown.
char SystemDecimalSeparator();

// Lenient whole-number reading of a typed field: leading blanks, an optional sign, decimal
// digits (hexadecimal after "$", "x", "X", "0x" or "0X") up to the first other character.
// Never fails: when another character follows the digits, or the value would leave the
// 32-bit range, the value read so far is used without its minus sign; no digits give 0.
std::int32_t ReadInteger(std::string_view text);

// Strict text-to-real conversion: optional blanks, sign, digits with the decimal separator,
// optional exponent, optional blanks. Returns false (leaving `value` untouched) when the
// whole text is not such a number.
bool TextToReal(std::string_view text, double& value);
bool TextToReal(std::string_view text, double& value, char separator);

// The number at the start of a cell text, whatever follows ignored: blanks, a sign, digits
// with the decimal separator and an exponent ("12.5kg" reads as 12.5, "3e" as 3); a text
// without digits reads as 0. The two readers differ only beyond the range of a double:
// - LeadingRealSaturating (the conversion utility's cells): a value too large reads as
//   plus or minus infinity, one too small as 0;
// - LeadingRealZeroIfOutOfRange (the regression's data cells): such a value reads as 0.
double LeadingRealSaturating(std::string_view text);
double LeadingRealZeroIfOutOfRange(std::string_view text);

// Report number format F: rounded once, half away from zero, at the coarser of the 7th
// significant digit and the 5th decimal, written with exactly 5 decimals; 1e7 and above in
// scientific form ("1.234568E+7"); "NAN", "INF", "-INF" for values faulty data produce.
std::string FormatF(double value);

// Fixed-point text rounded at the coarser of `precision` significant digits and `decimals`
// decimals, with exactly `decimals` decimals. FormatF is FormatFixed(value, 7, 5).
std::string FormatFixed(double value, int precision, int decimals);

// Fixed-width scientific form of 23 characters: " 1.50000000000000E+0000".
std::string FormatScientific23(double value);

// The general float format: up to 15 significant digits, as C's %.15g, with the current
// decimal separator.
std::string FormatGeneral(double value);

} // namespace tessaly
