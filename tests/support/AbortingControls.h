#pragma once
// Run controls that press Abort at a chosen moment, as a user would, and count how often the
// run closed its progress display.
#include "core/toolkit/RunControl.h"

namespace tessaly::testsupport {

// Presses Abort at its `services`-th visit to the user interface (1: the first; a run visits
// before every step and every few thousand draws).
class AbortAtService : public RunControl {
public:
  AbortAtService(bool& abort, int services = 1) : RunControl(abort), left_(services) {}
  void CloseProgress() override { ++closed; }
  int closed = 0;

protected:
  void Service() override {
    if (--left_ <= 0)
      RequestAbort();
  }

private:
  int left_;
};

// Presses Abort at the first visit to the user interface once `steps` steps are done.
class AbortAtStep : public RunControl {
public:
  AbortAtStep(bool& abort, int steps) : RunControl(abort), steps_(steps) {}
  void CloseProgress() override { ++closed; }
  int closed = 0;

protected:
  void Service() override {
    if (Position() >= steps_)
      RequestAbort();
  }

private:
  int steps_;
};

} // namespace tessaly::testsupport
