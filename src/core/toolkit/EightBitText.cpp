/*
 * Checks and converts 8-bit text byte by byte. IsUtf8 and EightBitToUtf8 step over ASCII bytes
 * themselves and ask Utf8SequenceAt about the others; its result is the number of bytes to
 * advance, or 0 where no sequence starts.
 */
#include "core/toolkit/EightBitText.h"

namespace tessaly {

std::size_t Utf8SequenceAt(std::string_view text, std::size_t i) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char lead = byte(i);
  std::size_t length = 0;
  unsigned char low = 0x80, high = 0xBF; // the range of the second byte
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    // The second byte's range settles the special cases: E0 80 would be an overlong form, ED A0 a
    // surrogate, F4 90 a character beyond U+10FFFF.
    low = lead == 0xE0 ? 0xA0 : 0x80;
    high = lead == 0xED ? 0x9F : 0xBF;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    low = lead == 0xF0 ? 0x90 : 0x80;
    high = lead == 0xF4 ? 0x8F : 0xBF;
  } else {
    return 0;
  }
  // The length test comes first, so a sequence cut off by the end of the text gives 0 before
  // byte(i + 1) is read.
  if (i + length > text.size() || byte(i + 1) < low || byte(i + 1) > high)
    return 0;
  for (std::size_t k = 2; k < length; ++k)
    if ((byte(i + k) & 0xC0) != 0x80)
      return 0;
  return length;
}

bool IsUtf8(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    if (static_cast<unsigned char>(text[i]) < 0x80) {
      ++i;
      continue;
    }
    const std::size_t length = Utf8SequenceAt(text, i);
    if (length == 0)
      return false;
    i += length;
  }
  return true;
}

std::string EightBitToUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    const std::size_t length = c < 0x80 ? 1 : Utf8SequenceAt(text, i);
    if (length > 0) {
      out.append(text, i, length);
      i += length;
    } else { // Latin-1: U+0080 .. U+00FF in two bytes
      // F6 becomes C3 B6: its top two bits go into the first byte, its low six into the second.
      out.push_back(static_cast<char>(0xC0 | (c >> 6)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
      ++i;
    }
  }
  return out;
}

} // namespace tessaly
