#pragma once
// The text of the output window as the statistics procedures build it: a list of report
// lines, appended one at a time. A caller that runs thousands of fits and never shows them
// turns recording off; the procedures then skip formatting their lines altogether. The fits
// the report prints are kept with it, their numbers unrounded.
#include "core/stats/FitRecord.h"

#include <string>
#include <vector>

namespace tessaly {

class OutputReport {
public:
  void Clear() {
    lines_.clear();
    fits_.clear();
  }
  void Add(std::string line) {
    if (recording_)
      lines_.push_back(std::move(line));
  }
  const std::vector<std::string>& Lines() const { return lines_; }
  void SetLines(std::vector<std::string> lines) { lines_ = std::move(lines); }

  // A fit printed into the report; kept only while recording. The heading named last with
  // SetFitHeading is its heading.
  void AddFit(FitRecord fit) {
    if (!recording_)
      return;
    fit.heading = fitHeading_;
    fits_.push_back(std::move(fit));
  }
  void SetFitHeading(std::string heading) { fitHeading_ = std::move(heading); }
  const std::vector<FitRecord>& Fits() const { return fits_; }

  bool Recording() const { return recording_; }
  void SetRecording(bool recording) { recording_ = recording; }

private:
  std::vector<std::string> lines_;
  std::vector<FitRecord> fits_;
  std::string fitHeading_;
  bool recording_ = true;
};

} // namespace tessaly
