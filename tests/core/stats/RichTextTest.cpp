/*
 * Text is sent out as RTF by the two writers, one for plain lines and one for runs with fonts, and
 * RtfToLines must give the same UTF-8 lines back. Hand-written RTF also goes to the reader alone,
 * so its reading does not rest on the writers' habits.
 */
#include "core/stats/RichText.h"

#include <gtest/gtest.h>

namespace tessaly {
namespace {

TEST(RichText, ReportLinesSurviveTheRoundTrip) {
  // The empty line at the end must come back too, so the reader cannot simply drop trailing
  // blanks.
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
  // \par and \line both end a line, and the last \par adds no empty fourth line.
  EXPECT_EQ(lines, (std::vector<std::string>{"first", "caf\xC3\xA9 \xE2\x80\x94 {x}", "second"}));
  EXPECT_FALSE(RtfToLines("plain text", lines));
  // The refused text leaves the three earlier lines in place.
  EXPECT_EQ(lines.size(), 3u);
}

TEST(RichText, RunsKeepTheirFontsAndReadBackAsLines) {
  const std::vector<RichTextLine> lines = {
      {{"Title", "DejaVu Serif", 14, true, false}},
      {{"x = ", "Courier New", 10, false, false}, {"{1}", "Courier New", 10, false, true}},
      {{"odd", "Bad;Name{}", 9, false, false}},
  };
  const std::string rtf = RunsToRtf(lines);
  EXPECT_EQ(rtf.rfind("{\\rtf1", 0), 0u);
  // Each font once in the table, its name without the characters that would end it.
  EXPECT_NE(rtf.find("{\\f0\\fnil\\fcharset0 DejaVu Serif;}{\\f1\\fnil\\fcharset0 Courier New;}"
                     "{\\f2\\fnil\\fcharset0 BadName;}"),
            std::string::npos)
      << rtf;
  // \fs counts half points, so size 14 is written as 28.
  EXPECT_NE(rtf.find("{\\f0\\fs28\\b Title}"), std::string::npos);
  EXPECT_NE(rtf.find("{\\f1\\fs20\\i \\{1\\}}"), std::string::npos);
  std::vector<std::string> back;
  ASSERT_TRUE(RtfToLines(rtf, back));
  EXPECT_EQ(back, (std::vector<std::string>{"Title", "x = {1}", "odd"}));
}

} // namespace
} // namespace tessaly
