#pragma once
// Number texts in one place: the lenient whole-number reading of typed fields, the strict
// text-to-real conversion, the decimal separator of reports and the report formats. Nothing
// here follows the C library's locale: the same text reads and prints the same everywhere.
#include <cstdint>
#include <string>
#include <string_view>

namespace tessaly {

// The decimal mark of every data file and grid cell, read or written, in every locale and
// under every option: the comma separates fields in those files, so it is never a decimal
// mark there. Every number text is read with it.
constexpr char kDataPoint = '.';

// The decimal separator of the report formats below (summary reports, histogram texts, the
// statistics output): the point in every locale, the comma only when the statistics options
// choose it. It changes how reports print numbers, never how a number is read.
char DecimalSeparator();
void SetDecimalSeparator(char separator);

// Lenient whole-number reading of a typed field: leading blanks, an optional sign, decimal
// digits (hexadecimal after "$", "x", "X", "0x" or "0X") up to the first other character.
// Never fails: when another character follows the digits, or the value would leave the
// 32-bit range, the value read so far is used without its minus sign; no digits give 0.
std::int32_t ReadInteger(std::string_view text);
// The same reading held to the whole text, for command lines and scripts, where a number
// read only in part ("1e3" as 1, "5,000" as 5) would run something else than was asked:
// true, with the value ReadInteger gives, only when the reading takes every character but
// blanks at either end, takes at least one digit and stays within the 32-bit range (decimal
// -2147483648 to 2147483647, hexadecimal $0 to $FFFFFFFF as ReadInteger wraps it).
bool ReadWholeInteger(std::string_view text, std::int32_t& value);
// The decimal digits of what ReadInteger reads from `text`: a field typed in a dialog handed
// to a command line ("25x" as "25"), where it then reads as the dialog read it.
std::string WholeNumberArgument(std::string_view text);

// Strict text-to-real conversion: optional blanks, sign, digits with the decimal point,
// optional exponent, optional blanks. Returns false (leaving `value` untouched) when the
// whole text is not such a number.
bool TextToReal(std::string_view text, double& value);

// The number at the start of a cell text, whatever follows ignored: blanks, a sign, digits
// with the decimal point and an exponent ("12.5kg" reads as 12.5, "3e" as 3); a text
// without digits reads as 0. The two readers differ only beyond the range of a double:
// - LeadingRealSaturating (the conversion utility's cells): a value too large reads as
//   plus or minus infinity, one too small as 0;
// - LeadingRealZeroIfOutOfRange (the regression's data cells): such a value reads as 0.
double LeadingRealSaturating(std::string_view text);
double LeadingRealZeroIfOutOfRange(std::string_view text);

// Each format writes its decimal mark as `separator`; without one it takes the reports'
// DecimalSeparator(). A text that goes into a grid cell or a data file passes kDataPoint.

// Report number format F: rounded once, half away from zero, at the coarser of the 7th
// significant digit and the 5th decimal, written with exactly 5 decimals; 1e7 and above in
// scientific form ("1.234568E+7"); "NAN", "INF", "-INF" for values faulty data produce.
std::string FormatF(double value);
std::string FormatF(double value, char separator);

// Fixed-point text rounded at the coarser of `precision` significant digits and `decimals`
// decimals, with exactly `decimals` decimals. FormatF is FormatFixed(value, 7, 5).
std::string FormatFixed(double value, int precision, int decimals);
std::string FormatFixed(double value, int precision, int decimals, char separator);

// Fixed-width scientific form of 23 characters: " 1.50000000000000E+0000".
std::string FormatScientific23(double value);
std::string FormatScientific23(double value, char separator);

// The general float format: up to 15 significant digits, as C's %.15g in the "C" locale.
std::string FormatGeneral(double value);
std::string FormatGeneral(double value, char separator);

} // namespace tessaly
