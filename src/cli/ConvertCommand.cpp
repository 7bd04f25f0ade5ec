// tessaly-cli convert: the conversion utility's five conversions without its window: the
// conversion session's LoadInput and Run, and the world-map splitter.
#include "CliCommand.h"
#include "Interrupt.h"
#include "NumberOptions.h"
#include "PathOptions.h"
#include "StandardStreams.h"

#include "core/convert/ConversionJson.h"
#include "core/convert/ConversionSession.h"
#include "core/convert/WorldMapFile.h"
#include "core/convert/XyzConversion.h"
#include "core/toolkit/DataMatrixFile.h"
#include "core/toolkit/NumberText.h"
#include "core/toolkit/OutputFile.h"
#include "core/toolkit/ResultsJson.h"

#include <filesystem>
#include <set>

namespace tessaly::cli {
namespace {

// The session the grid conversions' options fill, and the rest of the command line; each
// mode declares the options it reads.
struct ConvertCommandLine {
  ConversionSession session;
  // Set by the callback of the chosen mode. RunConvert looks at this flag first, so for a world
  // map it uses neither the session nor the coordinates field.
  bool worldMap = false;
  // xyz-to-grid and grid-to-xyz, with the coordinate system and no-data value of the lines.
  enum class Coordinates { None, ToMap, ToLines } coordinates = Coordinates::None;
  XyzSettings xyz;
  // An empty string means the option was not given: no --map, no JSON file, and for out the report
  // goes to standard output.
  std::string in, map, out, json;
  std::string mode; // the grid conversion's word
  std::string dir = ".";
  // Tells the default folder from one that was typed. Without --dir the listing shows bare names
  // such as NAME; with --dir species it shows the folder in front, as species/NAME, and a typed
  // "." counts as given too.
  bool dirGiven = false;
};

// x, y and value lines to a map, and a map to such lines.
int RunCoordinates(const ConvertCommandLine& line, Messages& messages) {
  gis::XyzGrid map;
  // RunConvert calls this only when a coordinate mode was chosen, so whatever is not ToLines here
  // is ToMap.
  if (line.coordinates == ConvertCommandLine::Coordinates::ToLines) {
    if (!ReadMapForXyz(line.in, map, messages))
      return kExitStopped;
    // WriteReport treats an empty name and "-" as standard output, so this direction needs no case
    // of its own for them.
    return WriteReport(gis::XyzText(map.grid, map.texts), line.out) ? kExitOk : kExitStopped;
  }
  // An ESRI ASCII grid comes with its coordinate system in FILE.prj beside it: that file is an
  // output as well.
  for (const std::filesystem::path& companion : ConvertedMapCompanions(line.out))
    if (IsInputOfRun(companion, {line.in})) {
      // With --out m.asc the companion is m.prj, so --data m.prj ends here. The option's own path
      // check compares only the name typed after --out and would let this pair through. The loop
      // comes before the input is read, so a refusal leaves nothing written.
      std::cerr << "--out: " << companion.string() << " is an input of this run (--data " << line.in
                << ")\n";
      return kExitUsage;
    }
  // The coordinate system and no-data texts travel in line.xyz, and both are empty unless their
  // options were given.
  if (!ReadXyzMap(line.in, line.xyz, map, messages))
    return kExitStopped;
  // The extension of the file name selects the map format, and standard output has no name, so it
  // gets the text map, without georeference.
  if (line.out.empty() || line.out == "-")
    return WriteReport(ConvertedMapText(map), line.out) ? kExitOk : kExitStopped;
  return WriteConvertedMap(map, line.out, messages) ? kExitOk : kExitStopped;
}

// Reads the file into memory once and goes through the records twice: first only to work out the
// file names and compare them with the input, then to write. Both passes use the same bytes, so
// the names checked are those of the records that are split.
int RunWorldMap(const ConvertCommandLine& line, Messages& messages) {
  std::string bytes, error;
  const FileReadStatus status = ReadFileBytes(line.in, bytes, &error);
  if (status != FileReadStatus::Ok) {
    messages.ShowAbout(line.in, ReadFailureMessage(status, error));
    return kExitStopped;
  }
  const std::filesystem::path folder = line.dir;
  std::error_code ec;
  // The error_code overload returns false instead of throwing, so a folder that cannot be examined
  // is reported like a missing one. The folder is not created here, and its absence gives status
  // 1, not the usage status.
  if (!std::filesystem::is_directory(folder, ec)) {
    std::cerr << folder.string() << ": no such folder\n";
    return kExitStopped;
  }
  // The records name the files, so the split is checked against its input before any is
  // written, as every output of a command is.
  WorldMapReader reader(bytes);
  // One clash refuses the whole split. If the check were made while writing, the files of the
  // earlier records would already be on disk when the clash was found.
  for (WorldMapRecord record; reader.Next(record);) {
    const std::string name = SpeciesFileName(record.Name, record.Number);
    if (IsInputOfRun(folder / name, {line.in})) {
      const std::string path = line.dirGiven ? (folder / name).string() : name;
      std::cerr << "--dir: " << path << " is an input of this run (--data " << line.in << ")\n";
      return kExitUsage;
    }
  }
  // The input is handed over again, and a record whose file turns out to be that input comes back
  // marked IsInput, which the loop below reports.
  const auto files = SplitWorldMap(bytes, folder, {}, {line.in});
  std::vector<std::string> listed;
  // The vector keeps the order of the records and the set drops repeated paths. For records named
  // A, B, A the list is A, B, and the second A only causes the note about replacing.
  std::set<std::string> seen;
  // One failed file does not end the loop: the remaining results are still reported and listed,
  // and the failure shows in the exit status.
  bool allWritten = true;
  for (const SpeciesFile& file : files) {
    const std::string path = line.dirGiven ? (folder / file.FileName).string() : file.FileName;
    if (file.IsInput) {
      std::cerr << "--dir: " << path << " is an input of this run\n";
      allWritten = false;
      continue;
    }
    if (!file.Written) {
      std::cerr << path << ": Error writing file.\n";
      allWritten = false;
      continue;
    }
    // Quiet() silences only this note. The two failures above are printed regardless, because they
    // change the exit status.
    if (file.ReplacesEarlier && !Quiet())
      std::cerr << path << ": record " << file.Number
                << " has the name of an earlier record and replaces its file\n";
    if (seen.insert(path).second)
      listed.push_back(path);
  }
  // Standard output carries just the paths that were written, one to a line, so another program
  // can read the list; problems go to standard error.
  for (const std::string& path : listed)
    std::cout << path << '\n';
  std::cout.flush();
  return allWritten ? kExitOk : kExitStopped;
}

// Sends the parsed line to the code of its mode. The world map and the coordinate modes return
// early; what follows handles the four grid conversions, where LoadInput fills the session and Run
// changes it, which is why the line is not const.
int RunConvert(ConvertCommandLine& line) {
  StderrMessages messages;
  if (line.worldMap)
    return RunWorldMap(line, messages);
  if (line.coordinates != ConvertCommandLine::Coordinates::None)
    return RunCoordinates(line, messages);
  if (!LoadInput(line.session, line.in, line.map, messages))
    return kExitStopped;
  // A list conversion that stops at a bad column or row number keeps what it placed; that
  // partial grid is not written as if it were the result. Neither is one that placed nothing.
  CollectedMessages told;
  // The messages are collected instead of printed at once because the failure branch below has to
  // look at the last of them.
  const bool converted = Run(line.session, told);
  // Shown whether or not the conversion succeeded, and before the hint, so that the hint follows
  // the message it refers to.
  told.ShowTo(messages);
  if (!converted) {
    const ConversionSettings& s = line.session.settings;
    // The hint is meant for one failure only, recognised by building its message again and
    // comparing the texts: with --rows 6 --cols 8 the last message must equal
    // NothingPlacedMessage(6, 8). The test for an empty list has to come first, since back() on an
    // empty vector is undefined.
    if (s.conversion == Conversion::ThreeColumnsToGrid && !told.texts.empty() && !Quiet() &&
        told.texts.back() == NothingPlacedMessage(ReadInteger(s.rowsText), ReadInteger(s.colsText)))
      std::cerr << "(x, y and value lines, as gdal_translate -of XYZ writes them, convert "
                   "with \"tessaly-cli convert xyz-to-grid\")\n";
    return kExitStopped;
  }
  // Each result is stored before the two are combined, so a grid that could not be written does
  // not keep the JSON file from being tried. Without --json the second counts as written.
  const bool written = WriteReport(GridToText(line.session.grids.OutGrid), line.out);
  const bool json =
      line.json.empty() ||
      WriteReport(JsonText(ConversionJson(line.session, line.mode, line.in, line.map)), line.json);
  return written && json ? kExitOk : kExitStopped;
}

// xyz-to-grid and grid-to-xyz.
void DeclareCoordinateModes(CLI::App& app, const std::shared_ptr<ConvertCommandLine>& line) {
  using Coordinates = ConvertCommandLine::Coordinates;
  CLI::App* toMap = app.add_subcommand(
      "xyz-to-grid", "x, y and value lines (CSV, XYZ) -> map with its georeference");
  toMap->group("Modes");
  // The callback runs when this mode is the one parsed. It leaves worldMap false, so RunConvert
  // reaches RunCoordinates.
  toMap->callback([line] { line->coordinates = Coordinates::ToMap; });
  toMap->footer("The points must be the cell centres of one regular grid (as gdal_translate "
                "-of XYZ and\nR's terra write them); any other set of points is refused. Cells "
                "no line gives have\nno value.\nExample:\n  tessaly-cli convert xyz-to-grid "
                "--data points.csv --crs EPSG:4326 --out map.tif");
  DeclarePath(toMap
                  ->add_option("--data,--in", line->in,
                               "the lines: x, y and value, separated by blanks, tabs,\ncommas or "
                               "semicolons; a first line of names is skipped")
                  ->type_name("FILE")
                  ->required()
                  ->transform(StandardInputText()),
              PathRole::InputFile);
  // An ESRI ASCII grid's companion FILE.prj is checked by the mode itself (RunCoordinates).
  DeclarePath(toMap
                  ->add_option("--out", line->out,
                               "the map: FILE.tif a GeoTIFF, FILE.asc an ESRI ASCII grid\n(and "
                               "FILE.prj), any other name a text map without\ngeoreference "
                               "(default standard output)")
                  ->type_name("FILE"),
              PathRole::OutputFile);
  toMap
      ->add_option("--crs", line->xyz.crsText,
                   "the coordinate system of x and y (EPSG:4326, WKT, ...)")
      ->type_name("TEXT");
  toMap->add_option("--nodata", line->xyz.noDataText, "the value that marks a cell without data")
      ->type_name("VALUE");

  // Binds the same in and out fields as xyz-to-grid. That causes no conflict because a command
  // line has exactly one mode.
  CLI::App* toLines =
      app.add_subcommand("grid-to-xyz", "map -> x, y and value lines at the cell centres");
  toLines->group("Modes");
  toLines->callback([line] { line->coordinates = Coordinates::ToLines; });
  toLines->footer("A map without georeference (a text map) lies in its unit frame: x counts "
                  "columns, y rows\nfrom the bottom.\nExample:\n  tessaly-cli convert grid-to-xyz "
                  "--data examples/gis/areamap.tif --out points.xyz");
  DeclarePath(
      toLines->add_option("--data,--in", line->in, "the map: a text map or a single-band raster")
          ->type_name("FILE")
          ->required()
          ->transform(StandardInputText()),
      PathRole::InputFile);
  DeclarePath(toLines->add_option("--out", line->out, "the lines (default standard output)")
                  ->type_name("FILE"),
              PathRole::OutputFile);
}

// Each conversion is a subcommand of its own, declaring only the options it reads, so an
// option that means nothing for it is refused rather than silently dropped.
CommandRun DeclareConvert(CLI::App& app) {
  // The options store references to fields of this object, so it has to outlive the parsing. The
  // callbacks and the returned run each hold the shared pointer, which keeps it alive until the
  // run is done.
  auto line = std::make_shared<ConvertCommandLine>();
  app.formatter(MakeFormatter("MODE"));
  // Exactly one mode must be given. Without this rule a bare "convert" would reach RunConvert with
  // no mode set and no input name.
  app.require_subcommand(1);
  app.footer("Exit status: 0 converted, 1 stopped on a message, 2 usage error.");
  // One row for each mode of the loop below. The two flags decide which options it declares:
  // toGrid gives --rows and --cols, toList gives --map, either one gives --out and --json, and
  // neither means the world map.
  struct Mode {
    const char* name;
    const char* description;
    bool toGrid, toList;
    Conversion conversion;
    const char* example; // its options after "tessaly-cli convert NAME"
  };
  using enum Conversion;
  for (const Mode& m :
       {Mode{"two-to-grid", "cell number and value -> grid", true, false, TwoColumnsToGrid,
             "--data examples/convert/cells.txt --rows 6 --cols 8 --out grid.txt"},
        Mode{"grid-to-two", "grid -> cell number and value", false, true, GridToTwoColumns,
             "--data examples/workspace/example.txt --out cells.txt"},
        Mode{"three-to-grid", "column, row and value -> grid", true, false, ThreeColumnsToGrid,
             "--data examples/convert/plots.txt --rows 6 --cols 8 --out grid.txt"},
        Mode{"grid-to-three", "grid -> column, row and value", false, true, GridToThreeColumns,
             "--data examples/workspace/example.txt --out plots.txt"},
        Mode{"world-map",
             "world-map file -> one range file per species",
             false,
             false,
             {},
             "--data examples/convert/worldmap.txt --dir species"}}) {
    CLI::App* sub = app.add_subcommand(m.name, m.description);
    sub->group("Modes");
    sub->footer(std::string("Example:\n  tessaly-cli convert ") + m.name + " " + m.example);
    const bool worldMap = !m.toGrid && !m.toList;
    // The mode is captured by copy because the table is a temporary that ends with the loop, while
    // the callback runs later, during parsing. The copied name pointer stays valid since it points
    // to a string literal.
    sub->callback([line, m, worldMap] {
      line->worldMap = worldMap;
      // For the world map this is just the value-initialised enumerator, and RunConvert branches
      // off before it could matter.
      line->session.settings.conversion = m.conversion;
      line->mode = m.name;
    });
    DeclarePath(sub->add_option("--data,--in", line->in,
                                m.toGrid || m.toList
                                    ? "the input matrix (blank-separated, first row titles)"
                                    : "the world-map file")
                    ->type_name("FILE")
                    ->required()
                    ->transform(StandardInputText()),
                PathRole::InputFile);
    if (m.toGrid) {
      ConversionSettings& s = line->session.settings;
      // The sizes stay text, as the settings hold them; RunConvert turns them into numbers only
      // for its hint.
      sub->add_option("--rows", s.rowsText, "rows of the output grid")
          ->type_name("R")
          ->transform(WholeNumber());
      sub->add_option("--cols", s.colsText, "columns of the output grid")
          ->type_name("C")
          ->transform(WholeNumber());
    }
    // The map is declared as an input like --data, so --map m.txt --out m.txt is refused before
    // the run could overwrite it.
    if (m.toList)
      DeclarePath(
          sub->add_option("--map", line->map,
                          "map whose cells after \"0\" list the zero cells at the same place")
              ->type_name("FILE"),
          PathRole::InputFile);
    if (m.toGrid || m.toList) {
      DeclarePath(sub->add_option("--out", line->out, "the output grid (default standard output)")
                      ->type_name("FILE"),
                  PathRole::OutputFile);
      DeclarePath(sub->add_option("--json", line->json,
                                  "also write the inputs and the output grid as JSON to FILE")
                      ->type_name("FILE"),
                  PathRole::OutputFile);
    } else {
      // The species files are named by the records, so the split checks them itself.
      DeclarePath(sub->add_option("--dir", line->dir,
                                  "folder for the species files; the files written are listed on "
                                  "standard output")
                      ->type_name("DIR")
                      ->each([line](const std::string&) { line->dirGiven = true; }),
                  PathRole::OutputFolder);
    }
  }
  // Added to the same app as the modes above, so these two count towards the one required
  // subcommand.
  DeclareCoordinateModes(app, line);
  return [line] { return RunConvert(*line); };
}

} // namespace

// The macro defines a static Registrar, whose constructor receives the command at program start.
// No other code names this file's functions, so a linker taking it from a static library may leave
// it out, and the subcommand would then be missing.
TESSALY_CLI_COMMAND(Command{"convert", "grid <-> two or three column lists; split a world-map file",
                            DeclareConvert,
                            "convert two-to-grid --data examples/convert/cells.txt --rows 6 "
                            "--cols 8 --out grid.txt"});

} // namespace tessaly::cli
