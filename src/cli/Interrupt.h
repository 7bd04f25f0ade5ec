#pragma once
// Ctrl+C is the command line's Abort button, and a request to end (SIGTERM, a closed terminal's
// SIGHUP) is taken the same way: the run stops at its next poll and the command ends as an
// aborted run ends (a batch writes what its finished files gave), never in the middle of a write.
// Every command ends so alike: "Run stopped." on standard error, exit 1, and no output file
// written after the signal (FinalStatus, WriteReport).
//
// The same run control shows the progress of a run on a terminal: on standard error, when it is
// a terminal and --quiet was not given, one line with the phase, the iterations done, their
// rate and the time left, redrawn a few times a second and cleared at the end.
#include "core/toolkit/RunControl.h"

#include <chrono>
#include <string>

namespace tessaly::cli {

// From now on SIGINT, SIGTERM and SIGHUP set the flag Interrupted() reads. Reads and writes go
// on after one (`restart`), or end with EINTR (a read of standard input from a terminal,
// which would otherwise wait for its end after Ctrl+C).
void CatchInterrupt(bool restart = true);
// True once one of them arrived.
bool Interrupted();

// --quiet: no progress and no message but errors.
void SetQuiet(bool quiet);
bool Quiet();

// The line of progress on standard error, if one is shown, is cleared; a message is written
// after it (StderrMessages calls it).
void ClearProgressLine();

// The command line's run control: aborts once Interrupted() (growth that can never complete a
// range keeps drawing until it is pressed), and shows the progress on a terminal.
class InterruptibleRunControl : public RunControl {
public:
  explicit InterruptibleRunControl(bool& abortRequested);
  ~InterruptibleRunControl() override;
  InterruptibleRunControl(const InterruptibleRunControl&) = delete;
  InterruptibleRunControl& operator=(const InterruptibleRunControl&) = delete;

  void StartProgress(const std::string& modelName, std::int32_t maximum,
                     const std::string& matrixText) override;
  void SetCaption(const std::string& caption) override;
  void CloseProgress() override;
  // What the steps are called on the line ("iterations", a batch's "files").
  void SetUnit(const std::string& unit) { unit_ = unit; }

  // The progress line for `done` of `maximum` steps after `seconds` (empty `phase` aside).
  static std::string ProgressLine(const std::string& phase, std::int32_t done, std::int32_t maximum,
                                  double seconds, const std::string& unit = "iterations");

protected:
  void Service() override;
  void ShowPosition(std::int32_t label) override;

private:
  void Draw(bool now);
  void Clear();

  bool shown_ = false; // a terminal, and not --quiet
  bool drawn_ = false; // a line stands on the terminal
  std::string phase_;
  std::string unit_ = "iterations";
  std::int32_t done_ = 0;
  std::chrono::steady_clock::time_point start_, lastDraw_;
};

} // namespace tessaly::cli
