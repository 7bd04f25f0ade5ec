#pragma once
// The link between a running simulation and whoever watches it. Each loop follows one
// protocol per replication or simulation: PollStep() (let pending events through, then
// report whether to stop), one simulation, Advance(). Inner loops call Poll() at every cell
// draw; it is an inline countdown, so the watcher is asked only every few thousand draws.
#include <cstdint>
#include <string>

namespace tessaly {

class RunControl {
public:
  // `abortRequested` is the program-wide abort flag (the main window's AbortRequested).
  explicit RunControl(bool& abortRequested) : abort_(&abortRequested) {}
  virtual ~RunControl() = default;

  // Fills and shows the progress display: bar at 0 with `maximum` steps, the model name,
  // the matrix size text and the iteration count.
  virtual void StartProgress(const std::string& modelName, std::int32_t maximum,
                             const std::string& matrixText) {
    (void)modelName;
    (void)matrixText;
    position_ = 0;
    maximum_ = maximum;
  }
  // Replaces the progress caption with a phase text.
  virtual void SetCaption(const std::string& caption) { (void)caption; }
  // Closes the progress display (at the end of a run or on abort).
  virtual void CloseProgress() {}

  // Once per simulation, before it: service the watcher, then report the abort flag.
  bool PollStep() {
    countdown_ = kPollInterval;
    Service();
    return *abort_;
  }
  // At every cell draw: cheap; services the watcher only every kPollInterval calls.
  bool Poll() {
    if (--countdown_ <= 0) {
      countdown_ = kPollInterval;
      Service();
    }
    return *abort_;
  }
  // After `count` cell draws made at once (a loop that draws in blocks): the same countdown
  // as `count` calls of Poll, the watcher serviced at most once.
  bool PollAfter(int count) {
    countdown_ -= count;
    if (countdown_ <= 0) {
      countdown_ = kPollInterval;
      Service();
    }
    return *abort_;
  }
  // After each simulation: the label shows the steps finished before it, the bar advances.
  void Advance() {
    ShowPosition(position_);
    ++position_;
  }

  bool AbortRequested() const { return *abort_; }
  void RequestAbort() { *abort_ = true; }
  std::int32_t Position() const { return position_; }
  std::int32_t Maximum() const { return maximum_; }

protected:
  // Let the user interface process pending events (no-op headless).
  virtual void Service() {}
  // The label text after a step (`label` = steps done before it); the bar shows Position().
  virtual void ShowPosition(std::int32_t label) { (void)label; }

private:
  static constexpr int kPollInterval = 4096;
  bool* abort_;
  int countdown_ = kPollInterval;
  std::int32_t position_ = 0;
  std::int32_t maximum_ = 0;
};

} // namespace tessaly
