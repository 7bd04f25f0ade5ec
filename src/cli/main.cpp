// tessaly-cli: every analysis of Tessaly run headless, with the same core code as the
// desktop program and the same report bytes.
#include "CliCommand.h"
#include "Interrupt.h"
#include "ParallelBatch.h"

#include "core/toolkit/NumberText.h"
#include "core/toolkit/OutputFile.h"

#include <iostream>
#include <new>

int main(int argc, char** argv) {
  using namespace tessaly::cli;
  tessaly::IgnoreFileSizeLimitSignal();
  // Reports are byte-exact: the command line always uses the point as decimal separator.
  tessaly::SetDecimalSeparator('.');
  // A parallel batch starts this program again with the same arguments.
  SetProgramArguments(argc, argv);
  // Ctrl+C ends every command alike, whenever it comes.
  CatchInterrupt();
  // Whatever escapes a run ends it with a message and the "stopped" status, never an abort.
  try {
    const ParsedCommandLine parsed = ParseCommandLine(argc, argv);
    return FinalStatus(parsed.run ? parsed.run() : parsed.status);
  } catch (const std::bad_alloc&) {
    std::cerr << "Out of memory." << '\n';
  } catch (const std::exception& error) {
    std::cerr << error.what() << '\n';
  } catch (...) {
    std::cerr << "Unexpected error." << '\n';
  }
  return kExitStopped;
}
