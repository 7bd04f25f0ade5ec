#pragma once
// Joining the "BatchSummary.txt" files of runs made apart (on several machines, or one file
// of a batch per cluster task) into the summary one sequential batch would have written.
#include "core/toolkit/Messages.h"

#include <filesystem>
#include <string>
#include <vector>

namespace tessaly {

// The title line every batch summary starts with.
std::string BatchSummaryTitleLine();

// Reads each summary in the order given and returns the title line followed by every row
// line of each, CR LF after every line; rows keep their bytes, so merging the per-file
// summaries of a batch gives exactly the file the sequential batch writes. A file that is
// missing, unreadable, empty or whose first line is not the title line is refused with a
// message naming it, and the result is empty.
bool MergeBatchSummaries(const std::vector<std::filesystem::path>& files, std::string& merged,
                         Messages& messages);

// True when the file starts, after blanks, with "{": a results document (--json) rather than a
// batch summary.
bool IsResultsDocument(const std::filesystem::path& file);

// The results documents of a batch's tasks (--batch-task K --json) as one document:
// {"format", "analysis": "batch", "version", "date" (of the merge), "files": each document
// in the order given}. A file that is missing or no JSON document is refused with a message
// naming it, and the result is empty.
bool MergeResultsDocuments(const std::vector<std::filesystem::path>& files, std::string& merged,
                           Messages& messages);

} // namespace tessaly
