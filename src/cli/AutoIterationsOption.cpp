/*
 * Holds the option as plain text while parsing, checks it against the iterations text before a
 * run, and afterwards tells from the run's record when the target was missed.
 */
#include "AutoIterationsOption.h"

#include "CliCommand.h"
#include "Interrupt.h"

#include "core/toolkit/NumberText.h"

#include <cstdio>

namespace tessaly::cli {

std::string IterationsHelp(const std::string& count) {
  return count + ",\nor auto: blocks of 1000 until the Monte Carlo error of p\nis below "
                 "--p-precision";
}

void AddPPrecisionOption(CLI::App& app, std::string& text) {
  // default_str sets only what the help shows; without the option, `text` keeps the value it
  // already holds.
  app.add_option("--p-precision", text,
                 "with --iterations auto: the Monte Carlo error of p to reach,\nabove 0 and at "
                 "most 0.5")
      ->type_name("P")
      ->default_str(kDefaultPPrecisionText);
}

int RefusePPrecision(const CLI::App& command, const std::string& iterationsText,
                     const std::string& pPrecisionText) {
  // Only the count tells whether the user typed the option, since the text holds a value either
  // way.
  if (command.count("--p-precision") == 0)
    return -1;
  if (!IsAutoIterations(iterationsText))
    return UsageError(command, "--p-precision needs --iterations auto");
  // The number read serves this check alone; the settings keep the text.
  double precision = 0;
  if (!ReadPPrecision(pPrecisionText, precision))
    return UsageError(command, "--p-precision must be a number above 0 and at most 0.5, not '" +
                                   pPrecisionText + "'");
  return -1;
}

void NoteAutoIterations(const AutoIterationsRecord& record) {
  if (!record.automatic || record.targetReached || Quiet())
    return;
  std::fprintf(stderr,
               "tessaly-cli: --iterations auto: stopped at the limit of %d iterations with "
               "the Monte Carlo error of p at %s, not below %s\n",
               record.limit, FormatF(record.stoppingError).c_str(),
               FormatF(record.pPrecision).c_str());
}

} // namespace tessaly::cli
