// Batches split over processes or machines: tessaly-cli batch-list prints the files a batch
// over a folder analyses, in its order (a cluster task K takes line K), and batch-merge joins
// the "BatchSummary.txt" files of the parts into the summary of the whole batch.
#include "CliCommand.h"
#include "Interrupt.h"
#include "PathOptions.h"

#include "core/toolkit/DataMatrixFile.h"
#include "core/workspace/BatchFiles.h"
#include "core/workspace/BatchMerge.h"

#include <filesystem>
#include <iostream>
#include <vector>

namespace {

using namespace tessaly::cli;

struct BatchMergeCommandLine {
  std::vector<std::string> files;
  std::string out;
};

// Builds the whole merged text before writing any of it, so a merge that fails leaves an existing
// --out file as it was.
int RunBatchMerge(const BatchMergeCommandLine& line) {
  StderrMessages messages;
  std::vector<std::filesystem::path> files(line.files.begin(), line.files.end());
  std::string merged;
  // Task documents (--json) merge into one document, batch summaries into one summary.
  const bool documents = !files.empty() && tessaly::IsResultsDocument(files.front());
  // The first file alone picks the merger for the list. When a summary comes first, a task
  // document later in the list is handed to the summary merger too.
  if (!(documents ? tessaly::MergeResultsDocuments(files, merged, messages)
                  : tessaly::MergeBatchSummaries(files, merged, messages)))
    return kExitStopped;
  // An empty path prints to standard output. With a file, Ctrl+C or a failed write makes this
  // false, and the command ends with the stopped status.
  return WriteReport(merged, line.out) ? kExitOk : kExitStopped;
}

// The options are bound to the fields of `line`, which parsing fills after this function has
// returned. The lambda's copy of the shared pointer keeps them alive until the command runs.
CommandRun DeclareBatchMerge(CLI::App& app) {
  auto line = std::make_shared<BatchMergeCommandLine>();
  app.footer("Prints the batch summary made of the rows of every FILE, in the order given,\n"
             "after the title line; each FILE must start with the title line\n"
             "\"FileName Standard-Effect LowerTailP UpperTailP\". Given the JSON documents of\n"
             "batch tasks (--batch-task K --json FILE), prints one document whose \"files\"\n"
             "list them in the order given.\n"
             "Exit status: 0 merged, 1 a file missing or not a batch summary, 2 usage error.");
  DeclarePath(app.add_option("files", line->files, "batch summaries, or task documents, to merge")
                  ->type_name("FILE")
                  ->required(),
              PathRole::InputFile);
  DeclarePath(app.add_option("--out", line->out, "write to FILE instead of standard output")
                  ->type_name("FILE"),
              PathRole::OutputFile);
  return [line] { return RunBatchMerge(*line); };
}

struct BatchListCommandLine {
  std::string folder;
  bool maps = false;
};

CommandRun DeclareBatchList(CLI::App& app) {
  auto line = std::make_shared<BatchListCommandLine>();
  app.footer("Prints the names of the files `--batch DIR` analyses, one a line, in the order\n"
             "it analyses them (the \".txt\" files of DIR, case-insensitive name order; with\n"
             "--maps also its rasters, as the biogeography and spatial batches take them; but\n"
             "\"BatchSummary.txt\" and the Summary and Sim files an earlier batch wrote,\n"
             "which standard error names).\n"
             "Exit status: 0 listed, 2 usage error.");
  // The directory check runs during parsing, so a missing folder is a usage error (status 2) and
  // the lambda below is not reached.
  DeclarePath(app.add_option("folder", line->folder, "the batch folder")
                  ->type_name("DIR")
                  ->required()
                  ->check(CLI::ExistingDirectory),
              PathRole::InputFolder);
  app.add_flag("--maps", line->maps,
               "list the rasters too (.tif, .asc, ...), as a batch of area or\nrange maps does");
  // The folder is read when the command runs, not here: the parse that fills `line` comes in
  // between.
  return [line] {
    const tessaly::BatchListing listing = tessaly::ListBatchFolder(line->folder, line->maps);
    std::string text;
    // Each name ends its own line, the last one too: a.txt and b.txt give "a.txt\nb.txt\n". With
    // no files the text is empty, and the command still counts as having listed them.
    for (const std::string& name : listing.files)
      text += name + "\n";
    // The note goes to standard error so that standard output holds names alone; a note among them
    // would shift the line a cluster task takes.
    if (const std::string note = tessaly::SkippedFilesText(listing.skipped);
        !note.empty() && !Quiet())
      std::cerr << note << '\n';
    return WriteReport(text, "") ? kExitOk : kExitStopped;
  };
}

} // namespace

// The last string is shown in the help behind "tessaly-cli ", so it leaves out the program's name.
TESSALY_CLI_COMMAND(Command{"batch-list", "list the files a batch over a folder analyses, in order",
                            DeclareBatchList, "batch-list --maps examples/spatial/maps"});
TESSALY_CLI_COMMAND(Command{"batch-merge", "merge BatchSummary.txt files of separate runs into one",
                            DeclareBatchMerge,
                            "batch-merge task-1/BatchSummary.txt task-2/BatchSummary.txt --out "
                            "BatchSummary.txt"});
