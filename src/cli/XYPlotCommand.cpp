// tessaly-cli xyplot: the X versus Y plot dialog's "Compute".
#include "NumberOptions.h"
#include "PicturesOption.h"
#include "StatsCliSupport.h"

#include "core/toolkit/OutputFile.h"

#include <charconv>
#include <cstdlib>

namespace tessaly::cli {
namespace {

// Runs an X versus Y plot on a data file and delivers it as a picture, a text report and
// machine-readable results. DeclareXYPlot binds the options to one shared XYPlotLine, and the
// closure it returns hands that to RunXYPlotCommand after parsing. The run checks the size and
// picture options before it reads data, then writes the picture, the report and the
// machine-readable results in that order. A failed picture ends the run before the other two.
struct XYPlotLine {
  StatsSession session;
  std::string data, png, size, out;
  MachineReadableOutputs machine;
};

// "WxH" with both between 200 and 10000 pixels.
bool ReadSize(const std::string& text, int& width, int& height) {
  // The first "x" splits the text: "800x600" gives 800 and 600. "800x600x2" is refused, because
  // the second number stops at the other "x" before the end.
  const auto x = text.find('x');
  if (x == std::string::npos)
    return false;
  const auto read = [](const char* first, const char* last, int& value) {
    const auto r = std::from_chars(first, last, value);
    // Requiring r.ptr == last refuses trailing characters such as "800px", and a number too large
    // for int fails through r.ec.
    return r.ec == std::errc() && r.ptr == last && value >= 200 && value <= 10000;
  };
  // The width may already be overwritten when the height turns out bad, so the caller must not use
  // either after false.
  return read(text.data(), text.data() + x, width) &&
         read(text.data() + x + 1, text.data() + text.size(), height);
}

int RunXYPlotCommand(const CLI::App& command, XYPlotLine& line) {
  // These values stand when --size is left out; the help text of --size repeats them and has to
  // change with them.
  int width = 544, height = 375;
  if (!line.size.empty() && !ReadSize(line.size, width, height))
    return UsageError(command, "--size must be WxH, each from 200 to 10000 pixels");
  if (const std::string error = PicturesOptionError(line.png, false); !error.empty())
    return UsageError(command, error);
  if (!LoadPicturesFor(line.png))
    return kExitStopped;
  StatsSession& session = line.session;
  StderrMessages messages;
  const XYPlotResults results = LoadAndRun(session, line.data, RunXYPlot, messages);
  if (!results.completed)
    return kExitStopped;
  // The plot is the one picture of the plot window, "plot.png" in the --png folder.
  if (!line.png.empty() &&
      !WritePngPictures(line.png, [&](const render::PictureRenderer& renderer) {
        // The layout and the picture get the same width and height, so the shapes are placed for
        // the size that is drawn.
        return renderer.xyPlot(
            XYPlotShapes(results.data, session.xyPlot, WindowLayout(width, height)), width, height);
      }))
    return kExitStopped;
  // Both results are stored before they are combined, so a report that fails to print does not
  // keep the machine-readable outputs from being written. Joining the calls directly with && would
  // skip the second.
  const bool printed = PrintWindow(results.lines, line.out) == kExitOk;
  const bool written = WriteMachineReadable(
      line.machine, [&] { return JsonText(XYPlotJson(session.xyPlot, results, line.data)); });
  return printed && written ? kExitOk : kExitStopped;
}

CommandRun DeclareXYPlot(CLI::App& app) {
  // The options hold references into this object, and the closure's copy of the pointer keeps it
  // alive until the run.
  auto line = std::make_shared<XYPlotLine>();
  app.footer("Plots variable Y against variable X with the least-squares line, the means and\n"
             "a confidence band of the predictions.\n"
             "Exit status: 0 completed, 1 stopped on a message, 2 usage error.");
  AddDataOption(app, line->data);
  XYPlotSettings& s = line->session.xyPlot;
  app.add_option("--x", s.xName, "the X variable (names match exactly; the last column wins)")
      ->type_name("NAME")
      ->required();
  app.add_option("--y", s.yName, "the Y variable")->type_name("NAME")->required();
  app.add_option("--confidence", s.confidence, "the band's % confidence")
      ->type_name("C")
      ->transform(RealNumber())
      ->default_str("95.0");
  app.add_flag("--line", s.line, "plot the regression line");
  app.add_flag("--means", s.means, "plot the means");
  app.add_flag("--band", s.band, "plot the confidence band");
  app.add_flag("--describe", s.describe, "print the descriptive statistics");
  AddPicturesOption(app, line->png);
  AddReportOutOption(app, line->out);
  AddMachineReadableOptions(app, line->machine, false);
  // The size is kept as text here and is checked by ReadSize only when the command runs.
  app.add_option("--size", line->size, "the picture's size in pixels (default 544x375)")
      ->type_name("WxH");
  return [&app, line] { return RunXYPlotCommand(app, *line); };
}

} // namespace

TESSALY_CLI_COMMAND(Command{"xyplot", "X versus Y plot (statistics package)", DeclareXYPlot,
                            "xyplot --data examples/stats/islands.txt --x area --y richness "
                            "--line --png pictures"});

} // namespace tessaly::cli
