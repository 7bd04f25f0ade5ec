/*
 * Checks the text of number options and words the refusals. Each validator first trims the text in
 * place, then returns an empty string to accept it or a message to refuse it, as CLI11 expects.
 * The text is passed by reference, so what a validator leaves in it is what the option goes on
 * with.
 */
#include "NumberOptions.h"

#include "core/toolkit/NumberText.h"

#include <algorithm>
#include <cctype>

namespace tessaly::cli {

namespace {

void TrimBlanks(std::string& text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string::npos) {
    text.clear();
    return;
  }
  // For two blanks, "31" and one blank, the first kept character is at 2 and the last at 3, so 3 -
  // 2 + 1 = 2 characters stay.
  text = text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// Digits only, whatever else: a text of digits past the 32-bit range is a number too large,
// not a text that is no number.
bool TooLarge(const std::string& text) {
  std::size_t i = 0;
  if (i < text.size() && (text[i] == '+' || text[i] == '-'))
    ++i;
  const bool hex =
      i < text.size() &&
      (text[i] == '$' || text[i] == 'x' || text[i] == 'X' ||
       (text[i] == '0' && i + 1 < text.size() && (text[i + 1] == 'x' || text[i + 1] == 'X')));
  if (hex)
    i += text[i] == '0' ? 2 : 1;
  // A sign or prefix alone, such as "-" or "0x", has no digits and so is not a number too large;
  // all_of over nothing would say it is.
  if (i == text.size())
    return false;
  return std::all_of(text.begin() + static_cast<std::ptrdiff_t>(i), text.end(), [&](char c) {
    return (c >= '0' && c <= '9') || (hex && ((c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F')));
  });
}

// The words are taken in any case, as the runs read them ("Auto", "AUTO").
bool SameWord(const std::string& text, const std::string& word) {
  // The sizes are compared first because std::equal reads as many characters of `word` as `text`
  // has.
  return text.size() == word.size() &&
         std::equal(text.begin(), text.end(), word.begin(), [](char a, char b) {
           return std::tolower(static_cast<unsigned char>(a)) ==
                  std::tolower(static_cast<unsigned char>(b));
         });
}

} // namespace

// The validators call this after ReadWholeInteger has failed, which is what lets digits alone mean
// out of range: 2147483648 gets the first message, 1e+05 the second.
std::string WholeNumberRefusal(const std::string& text) {
  if (TooLarge(text))
    return "'" + text + "' is beyond the 32-bit range: whole numbers run from -2147483648 to " +
           "2147483647 ($0 to $FFFFFFFF in hexadecimal)";
  return "'" + text + "' is not a whole number: give decimal digits with an optional sign " +
         "(31, -5), or hexadecimal digits after $, x or 0x ($1F, 0x1F)";
}

CLI::Validator WholeNumber(std::vector<std::string> words) {
  return CLI::Validator(
      [words = std::move(words)](std::string& text) {
        TrimBlanks(text);
        if (std::any_of(words.begin(), words.end(),
                        [&](const std::string& word) { return SameWord(text, word); }))
          return std::string();
        std::int32_t value = 0;
        return ReadWholeInteger(text, value) ? std::string() : WholeNumberRefusal(text);
      },
      "");
}

CLI::Validator WholeNumberValue() {
  return CLI::Validator(
      [](std::string& text) {
        TrimBlanks(text);
        std::int32_t value = 0;
        if (!ReadWholeInteger(text, value))
          return WholeNumberRefusal(text);
        text = std::to_string(value);
        return std::string();
      },
      "");
}

CLI::Validator RealNumber() {
  return CLI::Validator(
      [](std::string& text) {
        TrimBlanks(text);
        // The value is read only to learn whether the text is a number; the option keeps the
        // trimmed text.
        double value = 0;
        if (TextToReal(text, value))
          return std::string();
        return "'" + text + "' is not a number: give digits with an optional sign, decimal " +
               "point and exponent (2, 0.05, 2.5e-3)";
      },
      "");
}

} // namespace tessaly::cli
