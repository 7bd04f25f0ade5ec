#pragma once
// Which files a batch analyses. A batch writes its report files and "BatchSummary.txt" (and
// "Sim" files when asked) beside the files it analyses, so a second batch over the same
// folder would read the first one's outputs as data: the files an earlier batch wrote are
// never analysed, and the batch says which ones it skipped. Both programs list a batch folder
// here (tessaly-cli batch-list too), so a cluster task K and the desktop's list agree.
#include <filesystem>
#include <string>
#include <vector>

namespace tessaly {

// True for the name of a file a batch writes, judged on the file-name part of `path`:
// "BatchSummary.txt", a report "Summary" followed by the analysed file's name, and a simulated
// data set "Sim" + number (+ "_" + number) + ".txt". The report on a raster is named
// "Summary" + its name + ".txt", so a raster ("Summary2020.tif") is never taken for one.
bool IsBatchOutputName(const std::string& path);

struct BatchListing {
  std::vector<std::string> files;   // to analyse, in order
  std::vector<std::string> skipped; // written by an earlier batch, in order
};

// The ".txt" entries of `folder` (with `maps` also its rasters, as ListMapFiles lists them
// for the batches of area and range maps) in case-insensitive name order (names without the
// folder), the outputs of an earlier batch apart.
BatchListing ListBatchFolder(const std::filesystem::path& folder, bool maps = false);

// A given list (names or paths, one a line) without the outputs of an earlier batch; empty
// lines stay where they are (the first one ends the batch).
BatchListing DropBatchOutputs(const std::vector<std::string>& lines);

// "Skipped, written by an earlier batch: BatchSummary.txt, Summarya.txt." (file-name parts);
// empty when nothing was skipped.
std::string SkippedFilesText(const std::vector<std::string>& skipped);

} // namespace tessaly
