// 8-bit texts of any encoding as UTF-8: the windows' and the JSON documents' view of them.
#include "core/toolkit/EightBitText.h"
#include "core/toolkit/ResultsJson.h"

#include <gtest/gtest.h>

namespace tessaly {
namespace {

// Well-formed UTF-8 stays as it is; any other byte becomes its Latin-1 character.
TEST(EightBitText, KeepsUtf8AndTakesOtherBytesAsLatin1) {
  const struct {
    std::string bytes, utf8;
    bool isUtf8;
  } cases[] = {
      {"plain", "plain", true},
      {"H\xF6he", "H\xC3\xB6he", false},                               // Latin-1
      {"H\xC3\xB6he", "H\xC3\xB6he", true},                            // UTF-8, the same text
      {"\xC3\xB6 and \xF6", "\xC3\xB6 and \xC3\xB6", false},           // both in one text
      {"\xC3", "\xC3\x83", false},                                     // a sequence cut short
      {"\xC0\xAF", "\xC3\x80\xC2\xAF", false},                         // an overlong form
      {"\xED\xA0\x80", "\xC3\xAD\xC2\xA0\xC2\x80", false},             // a surrogate
      {"\xF4\x90\x80\x80", "\xC3\xB4\xC2\x90\xC2\x80\xC2\x80", false}, // beyond U+10FFFF
      {"\xE2\x82\xAC 5", "\xE2\x82\xAC 5", true},                      // the euro sign
      {"\xF0\x9F\x90\x9F", "\xF0\x9F\x90\x9F", true},                  // beyond the 16-bit plane
      {std::string("a\0b", 3), std::string("a\0b", 3), true},          // NUL bytes stay
  };
  for (const auto& c : cases) {
    EXPECT_EQ(EightBitToUtf8(c.bytes), c.utf8) << c.bytes;
    EXPECT_EQ(IsUtf8(c.bytes), c.isUtf8) << c.bytes;
    EXPECT_TRUE(IsUtf8(EightBitToUtf8(c.bytes)));
  }
}

// A Latin-1 name in a JSON document is its character, not a replacement character.
TEST(EightBitText, JsonDocumentsWriteLatin1NamesAsTheirCharacters) {
  const nlohmann::ordered_json document{{"variables", {"H\xF6he", "area"}},
                                        {"H\xF6he",
                                         {{"title", "Fl\xE4"
                                                    "che"}}}};
  const std::string text = JsonText(document);
  EXPECT_NE(text.find("[\"H\xC3\xB6he\",\"area\"]"), std::string::npos) << text;
  EXPECT_NE(text.find("\"H\xC3\xB6he\": {\"title\":\"Fl\xC3\xA4"
                      "che\"}"),
            std::string::npos)
      << text;
  EXPECT_EQ(nlohmann::ordered_json::parse(text)["variables"][0], "H\xC3\xB6he");
}

} // namespace
} // namespace tessaly
