/*
 * Formats text in the manner of printf from typed arguments, so a conversion letter that does not
 * fit its argument gets a converted or default value. The format is walked once, and each
 * conversion takes the next argument. Numbers go through snprintf with a rebuilt specification,
 * while texts are padded by hand. The decimal mark is replaced only inside formatted reals, so
 * points in literal text and in text arguments stay.
 */
#include "core/stats/StatsFormat.h"

#include "core/toolkit/NumberText.h"

#include <clocale>
#include <cstdio>
#include <cstring>

namespace tessaly {

std::string StatsPrintf(const char* format, std::initializer_list<FormatArg> args) {
  return StatsPrintf(DecimalSeparator(), format, args);
}

std::string StatsPrintf(char separator, const char* format, std::initializer_list<FormatArg> args) {
  std::string out;
  const FormatArg* next = args.begin();
  // printf writes the decimal mark of the C library's locale (the desktop keeps it "C", but a
  // library may have set the user's): that mark becomes the separator.
  const std::lconv* conv = std::localeconv();
  // Only a mark of a single byte is taken from the locale; otherwise '.' is assumed.
  const char point =
      conv && conv->decimal_point && conv->decimal_point[0] && !conv->decimal_point[1]
          ? conv->decimal_point[0]
          : '.';
  const char* p = format;
  while (*p) {
    if (*p != '%') {
      out.push_back(*p++);
      continue;
    }
    if (p[1] == '%') {
      out.push_back('%');
      p += 2;
      continue;
    }
    // One conversion: flags, width, precision, length and the conversion letter.
    const char* start = p++;
    // strchr also matches the terminating zero, so *p is tested first to stop at the end of the
    // format.
    while (*p && std::strchr("-+ #0", *p))
      ++p;
    while (*p >= '0' && *p <= '9')
      ++p;
    if (*p == '.') {
      ++p;
      while (*p >= '0' && *p <= '9')
        ++p;
    }
    while (*p == 'l' || *p == 'h')
      ++p;
    // A format that ends inside a conversion drops that fragment: "50%" gives "50".
    if (!*p)
      break;
    const char conversion = *p++;
    // The format without its length letters: reals go as double, integers as long.
    std::string spec;
    // p is already past the conversion letter, so the copy stops before it: %8.3lf leaves %8.3,
    // and the letter is added below.
    for (const char* q = start; q < p - 1; ++q)
      if (*q != 'l' && *q != 'h')
        spec.push_back(*q);
    char buffer[512];
    // A missing argument acts as FormatArg(0), and surplus arguments are ignored.
    const FormatArg arg = next != args.end() ? *next++ : FormatArg(0);
    if (std::strchr("fFeEgG", conversion)) {
      const double value = arg.ArgKind() == FormatArg::Kind::Real      ? arg.Real()
                           : arg.ArgKind() == FormatArg::Kind::Integer ? double(arg.Integer())
                                                                       : 0.0;
      spec.push_back(conversion);
      std::snprintf(buffer, sizeof buffer, spec.c_str(), value);
      // One character replaces another, so the field width holds: 2.5 under %8.3f with a comma
      // becomes "   2,500".
      if (separator != point)
        for (char* c = buffer; *c; ++c)
          if (*c == point)
            *c = separator;
      out += buffer;
    } else if (std::strchr("diuxX", conversion)) {
      // The l goes back in because the value is passed as long, and the two must agree in a
      // variadic call.
      spec.push_back('l');
      spec.push_back(conversion);
      // A real is cut toward zero, so 2.9 prints as 2.
      const long value = arg.ArgKind() == FormatArg::Kind::Integer ? arg.Integer()
                         : arg.ArgKind() == FormatArg::Kind::Real  ? long(arg.Real())
                                                                   : 0L;
      std::snprintf(buffer, sizeof buffer, spec.c_str(), value);
      out += buffer;
    } else if (conversion == 's') {
      const char* text = arg.ArgKind() == FormatArg::Kind::Text ? arg.Text() : "";
      // Texts may be longer than any buffer: pad by hand rather than truncate.
      int width = 0;
      bool left = false;
      const char* q = start + 1;
      while (*q == '-' || *q == '0' || *q == ' ' || *q == '+' || *q == '#')
        left |= *q++ == '-';
      while (*q >= '0' && *q <= '9')
        width = width * 10 + (*q++ - '0');
      std::string value = text;
      // Precision counts bytes: %.3s of "abcdef" gives "abc".
      if (*q == '.') {
        int precision = 0;
        ++q;
        while (*q >= '0' && *q <= '9')
          precision = precision * 10 + (*q++ - '0');
        if (value.size() > static_cast<std::size_t>(precision))
          value.resize(static_cast<std::size_t>(precision));
      }
      // The comparison keeps the unsigned subtraction from wrapping. A text longer than its width
      // is written whole without padding, so later columns shift.
      const std::size_t pad =
          static_cast<std::size_t>(width) > value.size() ? width - value.size() : 0;
      if (!left)
        out.append(pad, ' ');
      out += value;
      if (left)
        out.append(pad, ' ');
    } else {
      // An unknown conversion is copied as written, though it has used up an argument.
      out.append(start, p);
    }
  }
  return out;
}

} // namespace tessaly
