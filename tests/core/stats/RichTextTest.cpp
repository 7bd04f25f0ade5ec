#include "core/stats/RichText.h"

#include <gtest/gtest.h>

namespace tessaly {
namespace {

TEST(RichText, ReportLinesSurviveTheRoundTrip) {
  const std::vector<std::string> lines = {
      "Block Entry Multiple Regression by Hollis",
      "",
      "   {braces} and \\backslashes\\ and a \\par that is text",
      "Caf\xC3\xA9 \xE2\x80\x94 \xCE\xB2 = 0.5, \xF0\x9F\x90\x9F fish",
      "tab\there",
      "a carriage\rreturn, a \x01 and a \x1f",
      "      area     0.935     0.677     0.061    11.146     0.000     1.000     1.000",
      "",
  };
  const std::string rtf = LinesToRtf(lines);
  EXPECT_EQ(rtf.rfind("{\\rtf1\\ansi", 0), 0u);
  EXPECT_NE(rtf.find("Courier New"), std::string::npos);
  for (char c : rtf)
    EXPECT_LT(static_cast<unsigned char>(c), 0x80); // plain 7-bit RTF
  std::vector<std::string> back;
  ASSERT_TRUE(RtfToLines(rtf, back));
  EXPECT_EQ(back, lines);
}

TEST(RichText, ReadsTheTextOfOtherWritersRtf) {
  const std::string rtf =
      "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fnil Courier New;}}{\\colortbl;\\red0\\green0\\blue0;}"
      "{\\*\\generator Other 1.0;}\\viewkind4\\uc1\\pard\\f0\\fs20 first\\par\n"
      "caf\\'e9 \\u8212\\'97 \\{x\\}\\line second\\par\n}";
  std::vector<std::string> lines;
  ASSERT_TRUE(RtfToLines(rtf, lines));
  EXPECT_EQ(lines, (std::vector<std::string>{"first", "caf\xC3\xA9 \xE2\x80\x94 {x}", "second"}));
  EXPECT_FALSE(RtfToLines("plain text", lines));
  EXPECT_EQ(lines.size(), 3u);
}

} // namespace
} // namespace tessaly
