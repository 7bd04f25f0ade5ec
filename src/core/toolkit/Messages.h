#pragma once
// How core code tells the user something: every failure the user must know of is one
// fixed text. The desktop program shows it in a message box, the command line prints it
// on standard error, tests collect it.
#include <string>
#include <vector>

namespace tessaly {

class Messages {
public:
  virtual ~Messages() = default;
  virtual void Show(const std::string& text) = 0;
};

// Keeps the texts in order; for tests and for callers that decide later what to show.
class CollectedMessages : public Messages {
public:
  void Show(const std::string& text) override { texts.push_back(text); }
  std::vector<std::string> texts;
};

// Drops every text (for quiet internal use).
class SilentMessages : public Messages {
public:
  void Show(const std::string&) override {}
};

} // namespace tessaly
