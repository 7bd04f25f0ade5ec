#pragma once
// Ctrl+C is the command line's Abort button, and a request to end (SIGTERM, a closed terminal's
// SIGHUP) is taken the same way: the run stops at its next poll and the command ends as an
// aborted run ends (a batch writes what its finished files gave), never in the middle of a write.
#include "core/toolkit/RunControl.h"

namespace tessaly::cli {

// From now on SIGINT, SIGTERM and SIGHUP set the flag Interrupted() reads.
void CatchInterrupt();
// True once one of them arrived.
bool Interrupted();

// A run control that aborts once Interrupted(): growth that can never complete a range keeps
// drawing until it is pressed.
class InterruptibleRunControl : public RunControl {
public:
  using RunControl::RunControl;

protected:
  void Service() override {
    if (Interrupted())
      RequestAbort();
  }
};

} // namespace tessaly::cli
