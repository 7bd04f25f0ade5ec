#pragma once
// Batches spread over processes. A batch analyses each ".txt" file of a folder as an
// independent run that reseeds, so the files can be analysed at the same time without
// changing a number: `--jobs N` runs at most N copies of this program, each over a share of
// consecutive files (each file analysed as its `--batch-task K` alone, its outputs kept in a
// scratch folder), and takes the files' messages, files and rows in list order, so standard
// error, the files written and the summary are those of the sequential batch in every ending.
// `--batch-task K` alone is what a cluster task runs.
#include <CLI/CLI.hpp>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace tessaly {
struct Workspace;
}

namespace tessaly::cli {

struct BatchOptions {
  std::string folder; // --batch DIR; empty when no batch was asked for
  // --batch-list FILE: the files to analyse, one path a line (relative ones in the current
  // directory), up to the first empty line; the batch then runs from the current directory
  // (`folder` is "."). The desktop's file list may name files of several folders.
  std::string list;
  int jobs = 1; // --jobs N; 0 means one per processor
  int task = 0; // --batch-task K (1-based); 0 means every file
  // --summary-csv FILE: the batch summary as CSV (BatchCsv.h), written as --out is: once the
  // batch went to its end.
  std::string summaryCsv;
  // The files are area or range maps: a folder's rasters are analysed beside its ".txt" files.
  bool maps = false;
  // Set on the command lines of workers only: the share "K-L" of files K to L, the scratch
  // folder that receives each file's outputs, and the batch's process (the worker ends with it).
  std::string share;
  std::string scratch;
  long parent = 0;
};

// Declares --batch (with the command's own help text), --batch-list, --jobs, --batch-task and
// --summary-csv,
// and the workers' own options (not in the usage). `batch.maps` is set before.
void AddBatchOptions(CLI::App& app, BatchOptions& batch, const std::string& batchHelp);

// --jobs, --batch-task and --summary-csv say how a batch is analysed or what it writes, so
// without --batch or --batch-list they are refused: the usage error's status, or -1 when the
// options are fine.
int RefuseBatchOptionsWithoutBatch(const CLI::App& command, const BatchOptions& batch);

// The files a --batch-list file names: its lines up to the first empty one (CR LF, CR or LF
// ending a line, as in data files), without the files an earlier batch wrote (BatchFiles.h);
// none when it cannot be read. `skipped`, when given, receives the ones left out.
std::vector<std::string> ReadBatchList(const std::string& listFile,
                                       std::vector<std::string>* skipped = nullptr);

// The files a batch over `folder` analyses, as paths in the folder: every ".txt" file (and
// raster, for `maps`) in case-insensitive name order, without the files an earlier batch wrote;
// `skipped`, when given, receives the ones left out.
std::vector<std::string> ListBatchFolderFiles(const std::string& folder, bool maps,
                                              std::vector<std::string>* skipped = nullptr);

// A batch that is no single task or share of a larger one says on standard error which files
// it leaves out because an earlier batch wrote them (the note is no message of a file: the exit
// status does not change).
void NoteSkippedBatchFiles(const BatchOptions& batch);

// Keeps only the task's file in a batch list made from the folder (BeginBatchRun's); with
// --batch-list the list file's lines take the folder's place first. False (nothing kept) when
// the task number is beyond the list.
bool KeepBatchTask(std::vector<std::string>& batchList, const BatchOptions& batch);

// One batch loop of a command over ws.BatchList, with the files it writes going into `folder`
// and its summary to `out` (WriteBatchReport); tells whether the batch went on to its end
// (`wentOn`) and returns the exit status.
using BatchAnalysis =
    std::function<int(const std::filesystem::path& folder, const std::string& out, bool& wentOn)>;

// The batch of the command line, `ws` readied for it (BeginBatchRun, then KeepBatchTask):
// - with --jobs other than 1 (and no --batch-task), over worker processes as described above
//   (when no scratch folder can be made beside the outputs, the batch runs here);
// - in a worker, each file of its share in turn as a batch of its own, its outputs and messages
//   kept for the batch, up to a file after which the batch does not go on;
// - otherwise analyse(".", out).
// Returns the exit status.
int RunBatch(Workspace& ws, const BatchOptions& batch, const std::string& out,
             const BatchAnalysis& analyse);

// The arguments this program was started with (main sets them), for the workers.
void SetProgramArguments(int argc, char** argv);

} // namespace tessaly::cli
