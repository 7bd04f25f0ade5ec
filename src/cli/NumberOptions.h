#pragma once
// Numbers on the command line: an option's text is taken only when the program's reading uses
// all of it (blanks at either end aside), so that a script's "1e+05" or "5,000" is refused
// with a usage error instead of running 1 or 5 iterations. Every command declares its number
// options through these, so the rule is the same everywhere.
#include <CLI/CLI.hpp>

#include <string>
#include <vector>

namespace tessaly::cli {

// Each is given to the option with transform(), so that it runs first and the text it keeps
// is the one the option stores.

// A whole number as a dialog's field reads it (ReadWholeInteger): decimal digits with an
// optional sign, or hexadecimal digits after "$", "x" or "0x", within the 32-bit range.
// The option's text is kept as given, but for the blanks at its ends, which are dropped.
// `words` are further texts the option accepts as they stand, in any case (such as "auto").
CLI::Validator WholeNumber(std::vector<std::string> words = {});
// A whole number for an option bound to an int: as WholeNumber, and the text is replaced by
// its decimal digits, so "$1F" reaches the int as 31.
CLI::Validator WholeNumberValue();
// A real number as the dialogs read one (TextToReal): digits with an optional sign, decimal
// point and exponent, the whole text used.
CLI::Validator RealNumber();

// The usage error's text for an option's refused number text.
std::string WholeNumberRefusal(const std::string& text);

} // namespace tessaly::cli
