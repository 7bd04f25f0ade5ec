#pragma once
// C-style number formats for the statistics reports. The reports are built with printf
// format strings; the numbers in them follow the program's decimal separator, never the
// C library's locale.
#include <initializer_list>
#include <string>

namespace tessaly {

// One argument of StatsPrintf: a whole number, a real or a text.
class FormatArg {
public:
  FormatArg(int value) : kind_(Kind::Integer), integer_(value) {}
  FormatArg(long value) : kind_(Kind::Integer), integer_(value) {}
  FormatArg(double value) : kind_(Kind::Real), real_(value) {}
  FormatArg(const char* text) : kind_(Kind::Text), text_(text) {}
  FormatArg(const std::string& text) : kind_(Kind::Text), text_(text.c_str()) {}

  enum class Kind { Integer, Real, Text };
  Kind ArgKind() const { return kind_; }
  long Integer() const { return integer_; }
  double Real() const { return real_; }
  const char* Text() const { return text_; }

private:
  Kind kind_;
  long integer_ = 0;
  double real_ = 0;
  const char* text_ = "";
};

// printf of `format` with `args`; each conversion takes the next argument (an integer given
// to a real conversion is converted, and the other way round). The decimal mark of every
// real conversion is the reports' decimal separator (DecimalSeparator()), or `separator`
// (kDataPoint for texts that go into a grid cell), whatever the C library's locale.
std::string StatsPrintf(const char* format, std::initializer_list<FormatArg> args);
std::string StatsPrintf(char separator, const char* format, std::initializer_list<FormatArg> args);

} // namespace tessaly
