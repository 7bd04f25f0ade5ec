/*
 * Joins the outputs of separate batch runs, text summaries in MergeBatchSummaries and JSON
 * documents in MergeResultsDocuments. Both read the files in the given order and stop at the first
 * one they refuse, with a message, false and an empty result. IsResultsDocument tells the two
 * kinds apart by the first character that is not blank.
 */
#include "core/workspace/BatchMerge.h"

#include "core/toolkit/DataMatrixFile.h"
#include "core/toolkit/ProgramVersion.h"
#include "core/toolkit/ResultsJson.h"
#include "core/workspace/Workspace.h"

#include <string_view>

namespace tessaly {

namespace {

// The lines of a text, each without its ending; CR LF and a lone LF both end a line, so a
// summary that passed through a Linux editor still merges.
std::vector<std::string_view> Lines(std::string_view text) {
  // The views point into the caller's text, which must outlive them. A final line ending opens no
  // further line: "a\r\nb\n" gives "a" and "b".
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    if (!line.empty() && line.back() == '\r')
      line.remove_suffix(1);
    lines.push_back(line);
    if (end == std::string_view::npos)
      break;
    text.remove_prefix(end + 1);
  }
  return lines;
}

} // namespace

std::string BatchSummaryTitleLine() {
  // Taken from a freshly cleared batch grid, so the title checked in a merge follows the one the
  // grid itself produces.
  Workspace ws;
  ClearBatchGrid(ws);
  std::string line = GridToText(ws.BatchGrid);
  line.resize(line.size() - 2); // without its CR LF
  return line;
}

bool MergeBatchSummaries(const std::vector<std::filesystem::path>& files, std::string& merged,
                         Messages& messages) {
  const std::string title = BatchSummaryTitleLine();
  // Collected apart from merged, which is set only when every file was accepted. With no files the
  // result is the title line alone.
  std::string result = title + "\r\n";
  for (const auto& file : files) {
    std::string bytes;
    if (ReadFileBytes(file, bytes) != FileReadStatus::Ok) {
      messages.Show(MessageKind::LostData, file.string() + ": Error opening file.");
      merged.clear();
      return false;
    }
    const std::vector<std::string_view> lines = Lines(bytes);
    if (lines.empty() || lines.front() != title) {
      messages.Show(file.string() + ": not a batch summary (its first line is not \"" + title +
                    "\")");
      merged.clear();
      return false;
    }
    // Starts at 1 because the title is already in the result once.
    for (std::size_t i = 1; i < lines.size(); ++i) {
      if (lines[i].empty())
        continue; // the final line ending, or a blank line an editor left
      result.append(lines[i]);
      result += "\r\n";
    }
  }
  merged = std::move(result);
  return true;
}

bool IsResultsDocument(const std::filesystem::path& file) {
  std::string bytes;
  if (ReadFileBytes(file, bytes) != FileReadStatus::Ok)
    return false;
  // Only this one character is judged; whether the text parses is found out in
  // MergeResultsDocuments.
  const auto first = bytes.find_first_not_of(" \t\r\n");
  return first != std::string::npos && bytes[first] == '{';
}

bool MergeResultsDocuments(const std::vector<std::filesystem::path>& files, std::string& merged,
                           Messages& messages) {
  // Cleared first, so each early return leaves it empty.
  merged.clear();
  nlohmann::ordered_json documents = nlohmann::ordered_json::array();
  for (const auto& file : files) {
    std::string bytes;
    if (ReadFileBytes(file, bytes) != FileReadStatus::Ok) {
      messages.Show(MessageKind::LostData, file.string() + ": Error opening file.");
      return false;
    }
    nlohmann::ordered_json document =
        nlohmann::ordered_json::parse(bytes, nullptr, /*allow_exceptions=*/false);
    // With exceptions off, a text that does not parse gives a discarded value, which is no object,
    // so this one test also refuses malformed JSON.
    if (!document.is_object() || !document.contains("analysis")) {
      messages.Show(file.string() + ": not a results document of tessaly-cli --json");
      return false;
    }
    documents.push_back(std::move(document));
  }
  // The ordered type writes the keys in the order listed here.
  const nlohmann::ordered_json batch = {{"format", kResultsJsonFormat},
                                        {"analysis", "batch"},
                                        {"version", ProgramVersion()},
                                        {"date", RunDateText()},
                                        {"files", std::move(documents)}};
  merged = JsonText(batch);
  return true;
}

} // namespace tessaly
