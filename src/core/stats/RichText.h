#pragma once
// The output window's rich-text files: report lines written as an RTF document in a
// monospaced font, and the plain text of an RTF document read back. Texts are UTF-8; RTF
// carries characters beyond ASCII as \uN escapes.
#include <string>
#include <string_view>
#include <vector>

namespace tessaly {

// The lines as an RTF document: one paragraph per line, `fontName` at `pointSize`.
std::string LinesToRtf(const std::vector<std::string>& lines,
                       const std::string& fontName = "Courier New", int pointSize = 10);

// A piece of a line in one font, as the output window shows it.
struct RichTextRun {
  std::string text;
  std::string fontName = "Courier New";
  int pointSize = 10;
  bool bold = false;
  bool italic = false;
};
using RichTextLine = std::vector<RichTextRun>;

// The lines as an RTF document, each run in its own font (the font table lists each name
// once): what the user formatted is what the file keeps.
std::string RunsToRtf(const std::vector<RichTextLine>& lines);

// The text of an RTF document as lines (paragraphs and line breaks end lines; font tables,
// colour tables, style sheets and other destinations are skipped). False when the bytes are
// not an RTF document (they must start with "{\rtf").
bool RtfToLines(std::string_view rtf, std::vector<std::string>& lines);

} // namespace tessaly
