// tessaly-cli xyplot: the X versus Y plot dialog's "Compute".
#include "StatsCliSupport.h"

#ifdef TESSALY_CLI_PNG
#include "gui/stats/PlotPainter.h"

#include <QGuiApplication>
#endif

#include <charconv>
#include <cstdlib>

namespace tessaly::cli {
namespace {

const char* const kUsage =
    "Usage: tessaly-cli xyplot --data FILE --x NAME --y NAME [--confidence C] [--line]\n"
    "                          [--means] [--band] [--describe] [--png FILE] [--size WxH]\n"
    "\n"
    "Plots variable Y against variable X with the least-squares line, the means and a\n"
    "confidence band of the predictions.\n"
    "\n"
    "  --data FILE      the data matrix (row 0 the variable names, column 0 row labels)\n"
    "  --x NAME, --y NAME   the variables (names match exactly; the last column wins)\n"
    "  --confidence C   the band's % confidence (default \"95.0\")\n"
    "  --line           plot the regression line\n"
    "  --means          plot the means\n"
    "  --band           plot the confidence band\n"
    "  --describe       print the descriptive statistics\n"
    "  --png FILE       draw the plot into a PNG picture\n"
    "  --size WxH       the picture's size in pixels (default 544x375)\n"
    "\n"
    "Exit status: 0 completed, 1 stopped on a message, 2 usage error.\n";

const Command& Self();

// "WxH" with both between 200 and 10000 pixels.
bool ReadSize(const std::string& text, int& width, int& height) {
  const auto x = text.find('x');
  if (x == std::string::npos)
    return false;
  const auto read = [](const char* first, const char* last, int& value) {
    const auto r = std::from_chars(first, last, value);
    return r.ec == std::errc() && r.ptr == last && value >= 200 && value <= 10000;
  };
  return read(text.data(), text.data() + x, width) &&
         read(text.data() + x + 1, text.data() + text.size(), height);
}

int RunXYPlotCommand(const std::vector<std::string>& args) {
  Options options({"data", "x", "y", "confidence", "png", "size"},
                  {"line", "means", "band", "describe"});
  std::string error;
  if (!options.Parse(args, error))
    return UsageError(Self(), error);
  if (!options.Has("data") || !options.Has("x") || !options.Has("y"))
    return UsageError(Self(), "--data FILE, --x NAME and --y NAME are required");
  int width = 544, height = 375;
  if (options.Has("size") && !ReadSize(options.Value("size"), width, height))
    return UsageError(Self(), "--size must be WxH, each from 200 to 10000 pixels");
#ifndef TESSALY_CLI_PNG
  if (options.Has("png"))
    return UsageError(Self(), "--png needs a build with the desktop libraries");
#endif

  StatsSession session;
  XYPlotSettings& settings = session.xyPlot;
  settings.xName = options.Value("x");
  settings.yName = options.Value("y");
  settings.confidence = options.Value("confidence", "95.0");
  settings.line = options.Has("line");
  settings.means = options.Has("means");
  settings.band = options.Has("band");
  settings.describe = options.Has("describe");

  StderrMessages messages;
  if (!session.LoadInput(options.Value("data"), messages))
    return kExitStopped;
  bool abort = false;
  RunControl control(abort);
  const XYPlotResults results = RunXYPlot(session, control, messages);
  if (!results.completed)
    return kExitStopped;
#ifdef TESSALY_CLI_PNG
  if (options.Has("png")) {
    // Text needs a GUI application; no display is needed to paint into a picture.
    if (!std::getenv("QT_QPA_PLATFORM"))
      setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // Qt's own notes (no runtime directory and the like) are not messages of the program.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    int argc = 1;
    char name[] = "tessaly-cli";
    char* argv[] = {name, nullptr};
    QGuiApplication app(argc, argv);
    const auto shapes = XYPlotShapes(results.data, settings, WindowLayout(width, height));
    const QImage image = gui::RenderPlotImage(shapes, width, height);
    if (!image.save(QString::fromLocal8Bit(options.Value("png").c_str()), "PNG")) {
      messages.Show("Error writing file " + options.Value("png") + ".");
      return kExitStopped;
    }
  }
#endif
  return PrintWindow(results.lines);
}

TESSALY_CLI_COMMAND(Command{"xyplot", "X versus Y plot (statistics package)", kUsage,
                            RunXYPlotCommand});

const Command& Self() { return Commands().at("xyplot"); }

} // namespace
} // namespace tessaly::cli
