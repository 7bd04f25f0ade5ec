#pragma once
// Batches spread over processes. A batch analyses each ".txt" file of a folder as an
// independent run that reseeds, so the files can be analysed at the same time without
// changing a number: `--jobs N` runs N copies of this program, each on one file (the
// `--batch-task K` of that file), and joins their summaries in list order into exactly the
// "BatchSummary.txt" and report the sequential batch writes. `--batch-task K` alone is what a
// cluster task runs.
#include <CLI/CLI.hpp>

#include <string>
#include <vector>

namespace tessaly::cli {

struct BatchOptions {
  std::string folder; // --batch DIR; empty when no batch was asked for
  // --batch-list FILE: the files to analyse, one path a line (relative ones in the current
  // directory), up to the first empty line; the batch then runs from the current directory
  // (`folder` is "."). The desktop's file list may name files of several folders.
  std::string list;
  int jobs = 1; // --jobs N; 0 means one per processor
  int task = 0; // --batch-task K (1-based); 0 means every file
};

// Declares --batch (with the command's own help text), --batch-list, --jobs and --batch-task.
void AddBatchOptions(CLI::App& app, BatchOptions& batch, const std::string& batchHelp);

// --jobs and --batch-task say how a batch is analysed, so without --batch or --batch-list they
// are refused: the usage error's status, or -1 when the options are fine.
int RefuseBatchOptionsWithoutBatch(const CLI::App& command, const BatchOptions& batch);

// The files a --batch-list file names: its lines up to the first empty one (CR LF, CR or LF
// ending a line, as in data files); none when it cannot be read.
std::vector<std::string> ReadBatchList(const std::string& listFile);

// The files the batch analyses: the lines of the --batch-list file, or as paths in the folder
// every ".txt" file in case-insensitive name order; only the task's one (none when K is beyond
// the list).
std::vector<std::string> BatchFiles(const BatchOptions& batch);

// Keeps only the task's file in a batch list made from the folder (BeginBatchRun's); with
// --batch-list the list file's lines take the folder's place first. False (nothing kept) when
// the task number is beyond the list.
bool KeepBatchTask(std::vector<std::string>& batchList, const BatchOptions& batch);

// True when this process should hand the batch to worker processes.
bool RunsInParallel(const BatchOptions& batch);

// Runs the batch as workers: this program again with the same arguments, one file each (the
// --batch-task of the file), at most `jobs` at a time, in the current directory. Each worker's
// messages are printed when its turn in the list comes, so standard error reads as for the
// sequential batch. The rows of the files are joined in list order up to the first file that
// gave none (where the sequential batch stops), "BatchSummary.txt" is written with them and
// the joined summary goes to `out`. Returns the exit status.
int RunParallelBatch(const BatchOptions& batch, const std::string& out);

// The arguments this program was started with (main sets them), for the workers.
void SetProgramArguments(int argc, char** argv);

} // namespace tessaly::cli
