/*
 * Turns the ending signals into a flag that a run polls, and keeps one progress line on standard
 * error. The handler only sets the flag; Service, outside the handler, passes it on with
 * RequestAbort and then lets the line redraw. Draw registers its object in `drawing`, through
 * which ClearProgressLine can clear the line without knowing the run control.
 */
#include "Interrupt.h"

#include <csignal>
#include <cstdio>
#include <unistd.h>

namespace tessaly::cli {

namespace {

volatile std::sig_atomic_t interrupted = 0;
bool quiet = false;
// The run control whose line stands on the terminal, if any.
InterruptibleRunControl* drawing = nullptr;

// Storing to a volatile sig_atomic_t is among the few things a signal handler may do. Nothing
// resets the flag, so it stays set for later runs too.
extern "C" void OnInterrupt(int) { interrupted = 1; }

// A few redraws a second: enough to see it move, too few to cost the run anything.
constexpr auto kRedrawInterval = std::chrono::milliseconds(250);
constexpr std::size_t kLineWidth = 79;

} // namespace

void CatchInterrupt(bool restart) {
  struct sigaction action {};
  action.sa_handler = OnInterrupt;
  sigemptyset(&action.sa_mask);
  // Reads and writes go on after it; the run sees the flag at its next poll.
  action.sa_flags = restart ? SA_RESTART : 0;
  for (const int signal : {SIGINT, SIGTERM, SIGHUP})
    ::sigaction(signal, &action, nullptr);
}

bool Interrupted() { return interrupted != 0; }

void SetQuiet(bool on) { quiet = on; }
bool Quiet() { return quiet; }

void ClearProgressLine() {
  if (drawing)
    drawing->CloseProgress();
}

// Whether to draw is decided once, here, so SetQuiet has to come before the construction.
InterruptibleRunControl::InterruptibleRunControl(bool& abortRequested)
    : RunControl(abortRequested), shown_(!quiet && ::isatty(STDERR_FILENO) == 1) {}

InterruptibleRunControl::~InterruptibleRunControl() { Clear(); }

void InterruptibleRunControl::StartProgress(const std::string& modelName, std::int32_t maximum,
                                            const std::string& matrixText) {
  RunControl::StartProgress(modelName, maximum, matrixText);
  phase_ = modelName;
  done_ = 0;
  start_ = std::chrono::steady_clock::now();
  lastDraw_ = {};
  Draw(true);
}

void InterruptibleRunControl::SetCaption(const std::string& caption) {
  phase_ = caption;
  Draw(true);
}

void InterruptibleRunControl::CloseProgress() { Clear(); }

void InterruptibleRunControl::Service() {
  if (Interrupted())
    RequestAbort();
  Draw(false);
}

void InterruptibleRunControl::ShowPosition(std::int32_t label) {
  done_ = label + 1;
  Draw(false);
}

std::string InterruptibleRunControl::ProgressLine(const std::string& phase, std::int32_t done,
                                                  std::int32_t maximum, double seconds,
                                                  const std::string& unit) {
  char figures[160];
  // Without a finished step or elapsed time there is no rate to show. With 50 of 200 done in 10 s
  // the rate is 5.0/s, and 150 / 5 gives 30 s left.
  if (done > 0 && seconds > 0) {
    const double rate = done / seconds;
    const double left = rate > 0 ? (maximum - done) / rate : 0;
    std::snprintf(figures, sizeof figures, "%d/%d %s, %.1f/s, %.0f s left", done, maximum,
                  unit.c_str(), rate, left < 0 ? 0 : left);
  } else {
    std::snprintf(figures, sizeof figures, "%d/%d %s", done, maximum, unit.c_str());
  }
  std::string line = phase.empty() ? figures : phase + "  " + figures;
  // A line that wrapped would leave its first row behind, as the carriage return in Draw goes back
  // only to the start of the last row.
  if (line.size() > kLineWidth)
    line.resize(kLineWidth);
  return line;
}

void InterruptibleRunControl::Draw(bool now) {
  if (!shown_ || Maximum() <= 0)
    return;
  const auto clock = std::chrono::steady_clock::now();
  if (!now && clock - lastDraw_ < kRedrawInterval)
    return;
  lastDraw_ = clock;
  const double seconds = std::chrono::duration<double>(clock - start_).count();
  const std::string line = ProgressLine(phase_, done_, Maximum(), seconds, unit_);
  std::fprintf(stderr, "\r%s\033[K", line.c_str());
  std::fflush(stderr);
  drawn_ = true;
  drawing = this;
}

void InterruptibleRunControl::Clear() {
  // The pointer is dropped even when nothing is drawn: the destructor comes through here, and
  // `drawing` must not outlive the object.
  if (drawing == this)
    drawing = nullptr;
  if (!drawn_)
    return;
  std::fputs("\r\033[K", stderr);
  std::fflush(stderr);
  drawn_ = false;
}

} // namespace tessaly::cli
