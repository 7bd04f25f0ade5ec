// tessaly-cli density: the density-dependence analysis of one abundance column.
#include "CliCommand.h"

#include "core/density/DensityRun.h"
#include "core/toolkit/NumberText.h"
#include "core/toolkit/ReportBlocks.h"
#include "core/workspace/Workspace.h"

#include <charconv>
#include <map>

namespace tessaly::cli {
namespace {

const char* const kUsage =
    "Usage: tessaly-cli density --data FILE --x K [options]\n"
    "\n"
    "Fits nested growth models to the log abundances of data column K, simulates series\n"
    "of the same length under the null model, refits each, and reports where the observed\n"
    "growth parameter and y-intercept fall among the simulated ones.\n"
    "\n"
    "  --data FILE          the data matrix (row 0 column titles, column 0 row titles;\n"
    "                       one row per time step, abundances greater than 0)\n"
    "  --x K                the 1-based data column of the series\n"
    "  --null WORD          random-walk, exponential or no-lag (default random-walk)\n"
    "  --alternative WORD   exponential, no-lag or one-lag (default exponential)\n"
    "  --iterations N       number of simulated series (default \"1000 \")\n"
    "  --seed S             random seed, a whole number; 0 or less takes the clock\n"
    "                       (default \"0\")\n"
    "  --save-simulated     write every simulated series as Sim1.txt, Sim2.txt, ...\n"
    "                       in the current directory\n"
    "  --out FILE           write the report to FILE instead of standard output\n"
    "  --fit-report FILE    also write the output window's text of the last fit\n"
    "\n"
    "Exit status: 0 completed, 1 stopped on a message, 2 usage error.\n";

const Command& Self();

const std::map<std::string, DensityNullModel> kNullWords{
    {"random-walk", DensityNullModel::RandomWalk},
    {"exponential", DensityNullModel::ExponentialGrowth},
    {"no-lag", DensityNullModel::DependenceNoLag}};
const std::map<std::string, DensityAlternativeModel> kAlternativeWords{
    {"exponential", DensityAlternativeModel::ExponentialGrowth},
    {"no-lag", DensityAlternativeModel::DependenceNoLag},
    {"one-lag", DensityAlternativeModel::DependenceOneLag}};

// A strict column number 1 ... count.
bool ReadColumn(const std::string& text, int count, int& index) {
  int value = 0;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  if (result.ec != std::errc() || result.ptr != text.data() + text.size() || value < 1 ||
      value > count)
    return false;
  index = value - 1;
  return true;
}

// A seed is typed as a whole number: the lenient reading would turn a mistyped "12a45"
// into 12 and a published run could not be repeated from its command line.
bool WholeNumberText(const std::string& text) {
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ')
    ++i;
  if (i < text.size() && (text[i] == '+' || text[i] == '-'))
    ++i;
  const std::size_t digits = i;
  while (i < text.size() && text[i] >= '0' && text[i] <= '9')
    ++i;
  if (i == digits)
    return false;
  while (i < text.size() && text[i] == ' ')
    ++i;
  return i == text.size();
}

template <typename Enum>
bool ReadWord(const Options& options, const std::string& name,
              const std::map<std::string, Enum>& words, Enum& value, std::string& error) {
  if (!options.Has(name))
    return true;
  const auto it = words.find(options.Value(name));
  if (it == words.end()) {
    error = "--" + name + " takes ";
    for (auto w = words.begin(); w != words.end(); ++w)
      error += (w == words.begin() ? "" : ", ") + w->first;
    error += ", not '" + options.Value(name) + "'";
    return false;
  }
  value = it->second;
  return true;
}

int RunDensity(const std::vector<std::string>& args) {
  Options options({"data", "x", "null", "alternative", "iterations", "seed", "out", "fit-report"},
                  {"save-simulated"});
  std::string error;
  if (!options.Parse(args, error))
    return UsageError(Self(), error);
  if (!options.Has("data") || !options.Has("x"))
    return UsageError(Self(), "--data FILE and --x K are required");
  DensitySession session;
  DensitySettings& settings = session.settings;
  if (!ReadWord(options, "null", kNullWords, settings.nullModel, error) ||
      !ReadWord(options, "alternative", kAlternativeWords, settings.alternativeModel, error))
    return UsageError(Self(), error);

  StderrMessages messages;
  Workspace ws;
  if (!DensitySession::LoadInput(ws, options.Value("data"), messages))
    return kExitStopped;
  const int columns = ws.MainGrid.ColCount() - 1;
  if (!ReadColumn(options.Value("x"), columns, settings.xIndex))
    return UsageError(Self(), "--x must be a column number from 1 to " + std::to_string(columns));
  settings.iterationsText = options.Value("iterations", "1000 ");
  ws.Iterations = ReadInteger(settings.iterationsText);
  if (ws.Iterations <= 0) {
    messages.Show("Iterations must be > 0.");
    return kExitStopped;
  }
  settings.randomSeedText = options.Value("seed", "0");
  if (!WholeNumberText(settings.randomSeedText))
    return UsageError(Self(),
                      "--seed must be a whole number, not '" + settings.randomSeedText + "'");
  settings.saveSimulated = options.Has("save-simulated");
  settings.folder = ".";
  ws.SaveSimulatedMatrices = settings.saveSimulated;

  DensityResults results;
  RunControl control(ws.AbortRequested);
  if (Run(ws, session, control, messages, results) != DensityOutcome::Completed)
    return kExitStopped;
  if (!WriteReport(JoinLinesCrLf(results.summary), options.Value("out")))
    return kExitStopped;
  if (options.Has("fit-report") &&
      !WriteReport(JoinLinesCrLf(results.fitReport), options.Value("fit-report")))
    return kExitStopped;
  return kExitOk;
}

TESSALY_CLI_COMMAND(Command{"density",
                            "growth models of an abundance series against series simulated "
                            "under a simpler model",
                            kUsage, RunDensity});

const Command& Self() { return Commands().at("density"); }

} // namespace
} // namespace tessaly::cli
