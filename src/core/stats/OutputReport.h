#pragma once
// The text of the output window as the statistics procedures build it: a list of report
// lines, appended one at a time. A caller that runs thousands of fits and never shows them
// turns recording off; the procedures then skip formatting their lines altogether.
#include <string>
#include <vector>

namespace tessaly {

class OutputReport {
public:
  void Clear() { lines_.clear(); }
  void Add(std::string line) {
    if (recording_)
      lines_.push_back(std::move(line));
  }
  const std::vector<std::string>& Lines() const { return lines_; }
  void SetLines(std::vector<std::string> lines) { lines_ = std::move(lines); }

  bool Recording() const { return recording_; }
  void SetRecording(bool recording) { recording_ = recording; }

private:
  std::vector<std::string> lines_;
  bool recording_ = true;
};

} // namespace tessaly
