#include "core/stats/RichText.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdint>
#include <cstdlib>

namespace tessaly {

namespace {

// Decodes one UTF-8 sequence at text[i]; malformed bytes read as themselves (Latin-1).
std::uint32_t NextCodePoint(const std::string& text, std::size_t& i) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char lead = byte(i);
  // The lead byte tells how many continuation bytes follow, 0xE2 for instance two. ASCII and stray
  // continuation bytes give 0.
  const int extra = lead >= 0xF0 && lead < 0xF8   ? 3
                    : lead >= 0xE0 && lead < 0xF0 ? 2
                    : lead >= 0xC0 && lead < 0xE0 ? 1
                                                  : 0;
  // A sequence cut off by the end of the text is also read as a single byte, so no access passes
  // the end.
  if (extra == 0 || i + std::size_t(extra) >= text.size()) {
    ++i;
    return lead;
  }
  // The shifted mask keeps the lead's payload bits: 0x1F, 0x0F or 0x07. For E2 82 AC the value
  // goes 0x2, 0x82, 0x20AC.
  std::uint32_t cp = lead & (0x3F >> extra);
  for (int k = 1; k <= extra; ++k) {
    // Only the lead is consumed, so the byte that broke the sequence is decoded afresh: C3
    // followed by A gives 0xC3 and then A.
    if ((byte(i + std::size_t(k)) & 0xC0) != 0x80) {
      ++i;
      return lead;
    }
    cp = (cp << 6) | (byte(i + std::size_t(k)) & 0x3F);
  }
  i += std::size_t(extra) + 1;
  return cp;
}

void AppendUtf8(std::string& out, std::uint32_t cp) {
  // The range sets the length, one to four bytes. 0xE9 takes two: 0xC0 | 3 is C3 and 0x80 | 0x29
  // is A9.
  if (cp < 0x80) {
    out.push_back(char(cp));
  } else if (cp < 0x800) {
    out.push_back(char(0xC0 | (cp >> 6)));
    out.push_back(char(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(char(0xE0 | (cp >> 12)));
    out.push_back(char(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(char(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(char(0xF0 | (cp >> 18)));
    out.push_back(char(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(char(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(char(0x80 | (cp & 0x3F)));
  }
}

void AppendUnicodeEscape(std::string& out, std::uint32_t unit) {
  // RTF writes the 16-bit unit as a signed number, then one fallback character.
  const int value = unit > 0x7FFF ? int(unit) - 0x10000 : int(unit);
  // For example, 0xD83D is 55357 and is written as -10179.
  out += "\\u" + std::to_string(value) + "?";
}

void AppendEscaped(std::string& out, const std::string& text) {
  // NextCodePoint moves i forward by at least one byte, so the loop has no step of its own.
  for (std::size_t i = 0; i < text.size();) {
    const std::uint32_t cp = NextCodePoint(text, i);
    if (cp == '\\' || cp == '{' || cp == '}') {
      out.push_back('\\');
      out.push_back(char(cp));
    } else if (cp == '\t') {
      // The space ends the control word; without it a following letter would join the word. The
      // reader swallows it.
      out += "\\tab ";
    } else if (cp < 0x20) {
      // A raw line end or other control byte would be skipped when read back.
      static const char kHex[] = "0123456789abcdef";
      out += "\\'";
      out.push_back(kHex[cp >> 4]);
      out.push_back(kHex[cp & 15]);
    } else if (cp < 0x80) {
      out.push_back(char(cp));
    } else if (cp < 0x10000) {
      AppendUnicodeEscape(out, cp);
    } else {
      // Characters above 0xFFFF need a surrogate pair. For U+1F600, v is 0xF600, which gives
      // 0xD83D and 0xDE00.
      const std::uint32_t v = cp - 0x10000;
      AppendUnicodeEscape(out, 0xD800 + (v >> 10));
      AppendUnicodeEscape(out, 0xDC00 + (v & 0x3FF));
    }
  }
}

// A font name as the font table holds it: the characters that end or open a group, or end the
// name, left out.
std::string FontTableName(const std::string& name) {
  std::string clean;
  for (char c : name)
    if (c != '{' && c != '}' && c != ';' && c != '\\')
      clean.push_back(c);
  return clean;
}

} // namespace

std::string LinesToRtf(const std::vector<std::string>& lines, const std::string& fontName,
                       int pointSize) {
  // \fs counts half points, so size 10 is written as \fs20. The closing space keeps the first
  // line's text out of that number.
  std::string out = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fmodern\\fcharset0 " +
                    fontName + ";}}\r\n\\uc1\\pard\\f0\\fs" + std::to_string(pointSize * 2) + " ";
  for (const std::string& line : lines) {
    AppendEscaped(out, line);
    out += "\\par\r\n";
  }
  out += "}\r\n";
  return out;
}

std::string RunsToRtf(const std::vector<RichTextLine>& lines) {
  std::vector<std::string> fonts;
  const auto fontIndex = [&fonts](const std::string& name) {
    // Names are compared after cleaning, so two that differ only in dropped characters share one
    // entry. Indexes follow first use.
    const std::string clean = FontTableName(name);
    const auto found = std::find(fonts.begin(), fonts.end(), clean);
    if (found != fonts.end())
      return std::size_t(found - fonts.begin());
    fonts.push_back(clean);
    return fonts.size() - 1;
  };
  // The font table precedes the text in the file but is complete only after all runs are visited,
  // so the body is built separately first.
  std::string body;
  for (const RichTextLine& line : lines) {
    for (const RichTextRun& run : line) {
      // Each run gets its own group, so its font, bold and italic end at the closing brace. A size
      // below 1 is written as \fs2.
      body += "{\\f" + std::to_string(fontIndex(run.fontName)) + "\\fs" +
              std::to_string(std::max(run.pointSize, 1) * 2);
      body += run.bold ? "\\b" : "";
      body += run.italic ? "\\i" : "";
      body += " ";
      AppendEscaped(body, run.text);
      body += "}";
    }
    body += "\\par\r\n";
  }
  // The header names font 0 as default, so the table needs an entry even without runs; the call is
  // made for that side effect.
  if (fonts.empty())
    fontIndex("Courier New");
  std::string out = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl";
  for (std::size_t f = 0; f < fonts.size(); ++f)
    out += "{\\f" + std::to_string(f) + "\\fnil\\fcharset0 " + fonts[f] + ";}";
  out += "}\r\n\\uc1\\pard ";
  out += body;
  out += "}\r\n";
  return out;
}

bool RtfToLines(std::string_view rtf, std::vector<std::string>& lines) {
  // On this return `lines` keeps its previous content.
  if (rtf.substr(0, 5) != "{\\rtf")
    return false;
  struct Group {
    bool skip = false;
    int uc = 1;
  };
  // The bottom entry is never popped, so groups.back() stays valid with surplus closing braces.
  std::vector<Group> groups{Group{}};
  std::string line;
  std::vector<std::string> out;
  std::uint32_t highSurrogate = 0;
  int fallbackToSkip = 0;
  const auto emit = [&](std::uint32_t cp) {
    // Skipped text is dropped before the fallback count is looked at, so it does not use up that
    // count.
    if (groups.back().skip)
      return;
    if (fallbackToSkip > 0) {
      --fallbackToSkip;
      return;
    }
    AppendUtf8(line, cp);
  };
  std::size_t i = 0;
  const std::size_t n = rtf.size();
  while (i < n) {
    const char c = rtf[i];
    if (c == '{') {
      // A nested group starts with its parent's skip and uc; popping it restores the parent's
      // values.
      groups.push_back(groups.back());
      ++i;
      // Destinations whose text is not document text.
      if (i + 1 < n && rtf[i] == '\\' && rtf[i + 1] == '*')
        groups.back().skip = true;
      continue;
    }
    if (c == '}') {
      if (groups.size() > 1)
        groups.pop_back();
      // Fallback characters do not extend past the end of their group, so text after the brace is
      // kept.
      fallbackToSkip = 0;
      ++i;
      continue;
    }
    // Raw line ends are only layout of the source; \par and \line make the lines.
    if (c == '\r' || c == '\n') {
      ++i;
      continue;
    }
    if (c != '\\') {
      emit(static_cast<unsigned char>(c));
      ++i;
      continue;
    }
    // A control symbol or word.
    ++i;
    if (i >= n)
      break;
    const char s = rtf[i];
    if (s == '\\' || s == '{' || s == '}') {
      emit(static_cast<unsigned char>(s));
      ++i;
      continue;
    }
    if (s == '\'') { // \'hh: a byte of the ANSI code page, read as Latin-1
      ++i;
      // Setting bit 0x20 lower-cases a letter, so \'E9 and \'e9 both give 14 * 16 + 9 = 233. The
      // result goes through emit and can therefore serve as a fallback character.
      std::uint32_t byte = 0;
      int digits = 0;
      for (; digits < 2 && i < n && std::isxdigit(static_cast<unsigned char>(rtf[i]));
           ++i, ++digits)
        byte = byte * 16 + std::uint32_t(std::isdigit(static_cast<unsigned char>(rtf[i]))
                                             ? rtf[i] - '0'
                                             : (rtf[i] | 0x20) - 'a' + 10);
      if (digits > 0) // without a digit there is no byte; what follows is text
        emit(byte);
      continue;
    }
    if (s == '*') {
      groups.back().skip = true;
      ++i;
      continue;
    }
    if (s == '~') {
      emit(0xA0);
      ++i;
      continue;
    }
    if (!((s >= 'a' && s <= 'z') || (s >= 'A' && s <= 'Z'))) {
      ++i; // other control symbols carry no text
      continue;
    }
    std::string word;
    while (i < n && ((rtf[i] >= 'a' && rtf[i] <= 'z') || (rtf[i] >= 'A' && rtf[i] <= 'Z')))
      word.push_back(rtf[i++]);
    std::string number;
    if (i < n && (rtf[i] == '-' || (rtf[i] >= '0' && rtf[i] <= '9'))) {
      // A minus sign is accepted only in first place.
      number.push_back(rtf[i++]);
      while (i < n && rtf[i] >= '0' && rtf[i] <= '9')
        number.push_back(rtf[i++]);
    }
    if (i < n && rtf[i] == ' ')
      ++i; // the delimiter belongs to the control word
    // strtol saturates where atoi's overflow is undefined.
    const long parsed = number.empty() ? 0 : std::strtol(number.c_str(), nullptr, 10);
    // Where long is wider than int, larger numbers stop at the int limits. A word without a number
    // counts as 0.
    const int value = int(std::clamp(parsed, long(INT_MIN), long(INT_MAX)));
    if (word == "par" || word == "line") {
      if (!groups.back().skip) {
        out.push_back(line);
        line.clear();
      }
    } else if (word == "tab") {
      emit('\t');
    } else if (word == "uc") {
      // Holds for this group and those opened inside it later.
      groups.back().uc = value;
    } else if (word == "u") {
      // \uN is a signed 16-bit unit; larger numbers keep their low 16 bits.
      std::uint32_t unit = std::uint32_t(value) & 0xFFFF;
      const int skipAfter = groups.back().uc;
      if (unit >= 0xD800 && unit < 0xDC00) {
        highSurrogate = unit;
      } else {
        std::uint32_t cp = unit;
        if (unit >= 0xDC00 && unit < 0xE000 && highSurrogate) {
          // 0xD83D and 0xDE00 give 0x10000 + 0xF400 + 0x200 = 0x1F600.
          cp = 0x10000 + ((highSurrogate - 0xD800) << 10) + (unit - 0xDC00);
        }
        highSurrogate = 0;
        fallbackToSkip = 0;
        emit(cp);
      }
      fallbackToSkip = skipAfter;
    } else if (word == "fonttbl" || word == "colortbl" || word == "stylesheet" || word == "info" ||
               word == "pict" || word == "header" || word == "footer") {
      groups.back().skip = true;
    }
  }
  // Text after the last \par still counts as a line, while a document ending in \par gains no
  // empty one.
  if (!line.empty())
    out.push_back(line);
  lines = std::move(out);
  return true;
}

} // namespace tessaly
