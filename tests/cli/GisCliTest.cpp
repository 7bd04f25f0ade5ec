// Rasters, range polygons and georeferenced outputs on the command line, and the coordinate
// conversions.
#include "CliRunner.h"
#include "core/GisTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace tessaly::clitest {
namespace {

namespace fs = std::filesystem;
// Drives the command-line program on rasters, range polygons and coordinate lists, and holds its
// results against runs on the equivalent text files. Each test works in its own scratch folder,
// often filled by WriteIsland, which turns the text example into a GeoTIFF and a GeoJSON file on
// one shared georeference. Args adds a fixed seed and iteration count, without which two reports
// could not be compared. RunCli then runs the program in the given folder, optionally with a shell
// prefix, and written rasters are read back through the GIS layer. Other tests pin refusals, batch
// listings and where the GDAL module is loaded from.
const fs::path kIsland = fs::path(TESSALY_SOURCE_DIR) / "examples/biogeography";

// Drops the line that names the input, which differs between a raster run and a text run. Without
// a newline, find gives npos, and npos + 1 wraps to 0, so the whole text is returned.
std::string WithoutFirstLine(const std::string& report) {
  return report.substr(report.find('\n') + 1);
}

// Moves on by one character after each match, so overlapping matches count too: "aa" occurs twice
// in "aaa". An empty part would match at every position, so callers pass real text.
int Count(const std::string& text, const std::string& part) {
  int n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
    ++n;
  return n;
}

// The island as a GeoTIFF in Web Mercator and its species as polygons in longitude and
// latitude, in `folder`.
void WriteIsland(const fs::path& folder) {
  // The raster and the polygons below take the same MercatorPlace, which is what lets each range
  // fall on the right map cells.
  test::WriteRasterFile(test::TextMapRaster(kIsland / "areamap.txt", test::MercatorPlace()),
                        gis::RasterFormat::GeoTiff, folder / "island.tif");
  std::vector<std::string> features;
  for (const std::string& name : ListTxtFiles(kIsland / "species")) {
    StringGrid range;
    // A failed ASSERT leaves only this helper, not the calling test, so the test would go on
    // without ranges.geojson.
    ASSERT_EQ(ReadMapFile(kIsland / "species" / name, range), MapReadStatus::Read);
    features.push_back(test::RangeFeature(name, range, test::MercatorPlace()));
  }
  std::ofstream(folder / "ranges.geojson") << test::FeatureCollection(features);
}

// Shared by the runs whose reports are compared: equal seeds and iteration counts make the random
// draws repeat.
const std::vector<std::string> kRun{"--seed", "7", "--iterations", "40"};

// Takes its list by value and appends to that copy, so the fixed options always come last.
std::vector<std::string> Args(std::vector<std::string> args) {
  args.insert(args.end(), kRun.begin(), kRun.end());
  return args;
}

// The dynamic loader's own trace shows which libraries a run loads. A text run and --version must
// stay free of GDAL and Qt, while a raster run must load GDAL, which also proves that the search
// for its name can succeed.
TEST(GisCli, RunsOnTextFilesNeverLoadGdal) {
  const tessaly::testsupport::ScratchFolder scratch{"tessaly-gis"};
  const fs::path& folder = scratch.Path();
  WriteIsland(folder);
  const std::string species = (kIsland / "species").string();
  // The third argument is put before the program in the shell command. LD_DEBUG=files makes the
  // loader write its trace to standard error, so err is searched here rather than expected to be
  // empty.
  const CliResult text = RunCli(
      Args({"biogeography", "--map", (kIsland / "areamap.txt").string(), "--species", species}),
      folder, "LD_DEBUG=files ");
  ASSERT_EQ(text.status, 0) << text.err;
  EXPECT_EQ(Count(text.err, "libgdal"), 0);
  EXPECT_EQ(Count(text.err, "libQt"), 0);
  const CliResult version = RunCli({"--version"}, folder, "LD_DEBUG=files ");
  ASSERT_EQ(version.status, 0) << version.err;
  EXPECT_GT(Count(version.err, "calling init"), 0); // the loader did report
  EXPECT_EQ(Count(version.err, "libgdal") + Count(version.err, "libQt"), 0) << version.err;
  const CliResult raster =
      RunCli(Args({"biogeography", "--map", "island.tif", "--species", species}), folder,
             "LD_DEBUG=files ");
  ASSERT_EQ(raster.status, 0) << raster.err;
  EXPECT_GT(Count(raster.err, "libgdal"), 0);
}

// The same island is analysed once from text and once from a raster with polygons; equal reports
// show that reading and rasterising lose nothing. The maps written by the second run must carry
// the input raster's place.
TEST(GisCli, RasterMapsAndRangePolygonsGiveTheTextReportAndGeoreferencedMaps) {
  const tessaly::testsupport::ScratchFolder scratch{"tessaly-gis"};
  const fs::path& folder = scratch.Path();
  WriteIsland(folder);
  const std::string species = (kIsland / "species").string();
  const CliResult text = RunCli(
      Args({"biogeography", "--map", (kIsland / "areamap.txt").string(), "--species", species}),
      folder);
  ASSERT_EQ(text.status, 0) << text.err;
  const CliResult polygons = RunCli(
      Args({"biogeography", "--map", "island.tif", "--species", "ranges.geojson", "--species-field",
            "species", "--geotiff", "tif", "--asc", "asc", "--json", "r.json"}),
      folder);
  ASSERT_EQ(polygons.status, 0) << polygons.err;
  EXPECT_EQ(polygons.err, "");
  // Both runs use the seed and iterations from Args, so everything after the input line must match
  // exactly.
  EXPECT_EQ(WithoutFirstLine(polygons.out), WithoutFirstLine(text.out));
  for (const char* file : {"tif/area.tif", "tif/observed_richness.tif", "tif/expected_richness.tif",
                           "tif/observed_minus_expected.tif", "asc/expected_richness.asc",
                           "asc/expected_richness.prj"})
    EXPECT_TRUE(fs::is_regular_file(folder / file)) << file;
  gis::RasterGrid back;
  ASSERT_TRUE(test::GisLayerForTest()
                  .ReadBand((folder / "tif/expected_richness.tif").string(), 1, {1000, 1}, back)
                  .Ok());
  // The transform is compared exactly, but the coordinate system through SameCrs, since one system
  // can be written as different WKT texts.
  EXPECT_EQ(back.georeference.transform, test::MercatorPlace().transform);
  EXPECT_TRUE(
      test::GisLayerForTest().SameCrs(back.georeference.crsWkt, test::MercatorPlace().crsWkt));
  const std::string json = ReadAll(folder / "r.json");
  EXPECT_NE(json.find("\"georeference\""), std::string::npos);
  EXPECT_NE(json.find("\"geoTransform\""), std::string::npos);
  EXPECT_NE(json.find("Pseudo-Mercator"), std::string::npos);
  // From a text map the document's georeference is null.
  ASSERT_EQ(RunCli(Args({"biogeography", "--map", (kIsland / "areamap.txt").string(), "--species",
                         species, "--json", "t.json"}),
                   folder)
                .status,
            0);
  EXPECT_NE(ReadAll(folder / "t.json").find("\"georeference\": null"), std::string::npos);
}

// Each case must end with status 2, the status for a command that cannot be carried out as given.
// The final comparison shows that the input raster in the output folder was not touched.
TEST(GisCli, OutputsOverInputsAndOptionsThatCannotApplyAreRefused) {
  const tessaly::testsupport::ScratchFolder scratch{"tessaly-gis"};
  const fs::path& folder = scratch.Path();
  WriteIsland(folder);
  fs::create_directories(folder / "maps");
  // area.tif is a name that --geotiff writes into its folder, so using maps for both input and
  // output would replace the map being read.
  fs::copy_file(folder / "island.tif", folder / "maps" / "area.tif");
  const std::string species = (kIsland / "species").string();
  struct Case {
    std::vector<std::string> args;
    const char* error;
  };
  const Case cases[] = {
      {{"biogeography", "--map", "maps/area.tif", "--species", species, "--geotiff", "maps"},
       "--geotiff: maps/area.tif is an input of this run"},
      {{"spatial", "--map", "island.tif", "--batch", "maps", "--asc", "out"},
       "--asc cannot be used with --batch"},
      {{"biogeography", "--map", "island.tif", "--species", species, "--species-field", "x"},
       "--species-layer, --species-field and --all-touched take range polygons"},
      {{"biogeography", "--map", "island.tif", "--species", species, "--geotiff", "island.tif"},
       "--geotiff: 'island.tif' is not a folder"},
      {{"biogeography", "--map", "island.tif", "--species", "nowhere"},
       "--species: no such folder or file 'nowhere'"},
  };
  for (const Case& c : cases) {
    const CliResult result = RunCli(c.args, folder);
    EXPECT_EQ(result.status, 2) << c.error;
    // The message is searched for anywhere in standard error, so text around it may change without
    // failing the case.
    EXPECT_NE(result.err.find(c.error), std::string::npos) << result.err;
  }
  EXPECT_EQ(ReadAll(folder / "maps" / "area.tif"), ReadAll(folder / "island.tif"));
}

// The header declares 100000 x 100000 cells, ten billion, but only one value follows. The refusal
// must therefore come from the declared size, with status 1 and no partial report.
TEST(GisCli, RefusedRastersStopWithTheirMessage) {
  const tessaly::testsupport::ScratchFolder scratch{"tessaly-gis"};
  const fs::path& folder = scratch.Path();
  std::ofstream(folder / "huge.asc")
      << "ncols 100000\nnrows 100000\nxllcorner 0\nyllcorner 0\ncellsize 1\n1\n";
  const CliResult result = RunCli(
      {"biogeography", "--map", "huge.asc", "--species", (kIsland / "species").string()}, folder);
  EXPECT_EQ(result.status, 1);
  EXPECT_NE(result.err.find("huge.asc: the raster declares 100000 columns and 100000 rows"),
            std::string::npos)
      << result.err;
  EXPECT_EQ(result.out, "");
}

// Runs one batch over survey rasters and one over the text files they were made from. The two
// outputs may differ only in the file suffix.
TEST(GisCli, BatchesTakeTheRastersOfTheirFolder) {
  const tessaly::testsupport::ScratchFolder scratch{"tessaly-gis"};
  const fs::path& folder = scratch.Path();
  fs::create_directories(folder / "surveys");
  test::WriteRasterFolder(kIsland / "surveys", folder / "surveys", test::MercatorPlace());
  const std::string species = (kIsland / "species").string();
  const CliResult rasters =
      RunCli(Args({"biogeography", "--map", (kIsland / "areamap.txt").string(), "--species",
                   species, "--batch", "surveys"}),
             folder);
  ASSERT_EQ(rasters.status, 0) << rasters.err;
  EXPECT_NE(rasters.out.find("forest1990.tif"), std::string::npos) << rasters.out;
  // The reports keep the text suffix: a later listing of the folder never takes them for maps.
  EXPECT_TRUE(fs::is_regular_file(folder / "Summaryforest2020.tif.txt"));
  const CliResult text =
      RunCli(Args({"biogeography", "--map", (kIsland / "areamap.txt").string(), "--species",
                   species, "--batch", (kIsland / "surveys").string()}),
             folder);
  std::string expected = text.out;
  // Turns each "forest1990.txt " into "forest1990.tif ". Both patterns have five characters, so
  // columns keep their places, and a replaced name no longer matches, so the loop ends. The
  // trailing space limits the change to names followed by another column.
  for (std::size_t at; (at = expected.find(".txt ")) != std::string::npos;)
    expected.replace(at, 5, ".tif ");
  EXPECT_EQ(rasters.out, expected);
}

// Both spatial batches take the rasters of their folder beside its text files, and neither
// analyses what an earlier batch wrote there (a raster is never taken for a report).
TEST(GisCli, SpatialBatchesOfMapsAndOfRangesListRastersButNoEarlierOutputs) {
  const tessaly::testsupport::ScratchFolder scratch{"tessaly-gis"};
  const fs::path& folder = scratch.Path();
  const fs::path spatial = fs::path(TESSALY_SOURCE_DIR) / "examples/spatial";
  fs::create_directories(folder / "maps");
  fs::create_directories(folder / "ranges");
  // Deliberately named like a batch report: its .tif suffix must keep it in the listing although
  // it starts with "Summary".
  test::WriteRasterFile(test::TextMapRaster(spatial / "maps/island1995.txt", test::MercatorPlace()),
                        gis::RasterFormat::GeoTiff, folder / "maps/Summary2020.tif");
  fs::copy_file(spatial / "maps/island2020.txt", folder / "maps/island2020.txt");
  // An empty georeference: this raster carries no place, so it has to line up with the map by its
  // rows and columns alone.
  test::WriteRasterFile(test::TextMapRaster(spatial / "ranges/Clumped.txt", gis::Georeference{}),
                        gis::RasterFormat::GeoTiff, folder / "ranges/clumped.tif");
  fs::copy_file(spatial / "ranges/Clumped.txt", folder / "ranges/text.txt");
  // Plants three names an earlier batch could have left. Their content is a tiny grid, so a batch
  // that failed to skip them would have something to read and would add rows.
  for (const fs::path& dir : {folder / "maps", folder / "ranges"})
    for (const char* earlier : {"BatchSummary.txt", "Summaryclumped.tif.txt", "Sim1.txt"})
      std::ofstream(dir / earlier) << "0 0\r\n";
  const std::string map = (spatial / "areamap.txt").string();
  // The skipped names come in sorted order, not in the order they were created above.
  const std::string skipped =
      "Skipped, written by an earlier batch: BatchSummary.txt, Sim1.txt, Summaryclumped.tif.txt.";

  const CliResult maps =
      RunCli(Args({"spatial", "--map", map, "--range", (spatial / "ranges/Clumped.txt").string(),
                   "--batch", "maps"}),
             folder);
  ASSERT_EQ(maps.status, 0) << maps.err;
  EXPECT_NE(maps.err.find(skipped), std::string::npos) << maps.err;
  EXPECT_NE(maps.out.find("island2020.txt "), std::string::npos) << maps.out;
  EXPECT_NE(maps.out.find("Summary2020.tif "), std::string::npos) << maps.out;
  EXPECT_EQ(Count(maps.out, "\n"), 3) << maps.out; // the title and the two maps
  // The report name is "Summary" + "Summary2020.tif" + ".txt", so the doubled word is expected.
  EXPECT_TRUE(fs::is_regular_file(folder / "SummarySummary2020.tif.txt"));
  // Workers give the same rows and reports (a raster's report named as the batch names it).
  fs::create_directories(folder / "workers");
  // Runs from its own folder because reports land in the current one; otherwise it would overwrite
  // the reports it is compared with. From there the maps lie at ../maps.
  const CliResult workers =
      RunCli(Args({"spatial", "--map", map, "--range", (spatial / "ranges/Clumped.txt").string(),
                   "--batch", "../maps", "--jobs", "2"}),
             folder / "workers");
  EXPECT_EQ(workers.status, 0) << workers.err;
  EXPECT_EQ(workers.out, maps.out);
  EXPECT_EQ(ReadAll(folder / "workers/SummarySummary2020.tif.txt"),
            ReadAll(folder / "SummarySummary2020.tif.txt"));

  const CliResult ranges =
      RunCli(Args({"spatial", "--map", map, "--batch-ranges", "ranges"}), folder);
  ASSERT_EQ(ranges.status, 0) << ranges.err;
  EXPECT_NE(ranges.err.find(skipped), std::string::npos) << ranges.err;
  EXPECT_EQ(Count(ranges.out, "\n"), 3) << ranges.out;
  // The range as a raster gives the row of the same range as text.
  const auto row = [&](const std::string& name) {
    const std::size_t at = ranges.out.find(name + " ");
    return at == std::string::npos
               ? std::string("missing ") + name
               : ranges.out.substr(at + name.size(), ranges.out.find('\n', at) - at - name.size());
  };
  EXPECT_EQ(row("clumped.tif"), row("text.txt")) << ranges.out;

  // The listing command must apply the same rule as the batches: both ranges appear, and the
  // planted files are named as skipped.
  const CliResult listed = RunCli({"batch-list", "--maps", "ranges"}, folder);
  EXPECT_EQ(listed.out, "clumped.tif\ntext.txt\n");
  EXPECT_NE(listed.err.find(skipped), std::string::npos) << listed.err;
}

// The GDAL module lies at its one place relative to the program's own file, as the picture
// layer does: never where the current folder or the environment would point. Without it a
// text run still works and a GIS file says why; a module of another kind is refused.
TEST(GisCli, TheGdalModuleIsLoadedFromBesideTheProgramOnly) {
  const tessaly::testsupport::ScratchFolder scratch{"tessaly-gis"};
  const fs::path& folder = scratch.Path();
  const fs::path built = TESSALY_GIS_MODULE_FILE;
  // The path from the built program's folder to the module. Applied to the copied program below,
  // it gives the one place where the copy should look.
  const fs::path relative = fs::relative(built, fs::path(TESSALY_CLI).parent_path());
  const fs::path program = folder / "program" / "bin" / "tessaly-cli";
  const fs::path work = folder / "work";
  fs::create_directories(program.parent_path());
  fs::create_directories(work);
  // Only the program is copied, so at first there is no module at its expected place.
  fs::copy_file(TESSALY_CLI, program);
  WriteIsland(work);
  // The real module where the current folder or LD_LIBRARY_PATH would lead.
  for (const fs::path& decoy : {work / relative, work / built.filename()}) {
    fs::create_directories(decoy.parent_path());
    // Overwriting is allowed because both decoy paths are the same when the module lies directly
    // beside the program, and the second copy would otherwise throw.
    fs::copy_file(built, decoy, fs::copy_options::overwrite_existing);
  }
  // Builds the shell command by hand because it must start the copied program, not the built one.
  // The current folder and LD_LIBRARY_PATH both lead to the decoys, so a wrong search would find a
  // working module and the expected failure would not happen.
  const auto run = [&](const std::string& map) {
    const std::string command =
        "cd " + Quote(work.string()) + " && LD_LIBRARY_PATH=" + Quote(work.string()) + " " +
        Quote(program.string()) + " biogeography --map " + Quote(map) + " --species " +
        Quote((kIsland / "species").string()) + " --iterations 20 --seed 3 >/dev/null 2>" +
        Quote((folder / "err.txt").string());
    const int raw = std::system(command.c_str());
    // An end other than a normal exit gives -1, which matches none of the statuses expected below.
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  };
  // Collapses ".." parts by text alone, since the folders may not exist yet: /a/bin/../lib/m.so
  // becomes /a/lib/m.so. The messages are searched for this form.
  const fs::path place = (program.parent_path() / relative).lexically_normal();
  EXPECT_EQ(run((kIsland / "areamap.txt").string()), 0) << ReadAll(folder / "err.txt");
  EXPECT_EQ(run("island.tif"), 1);
  // Each run truncates err.txt, so it has to be read before the next one starts.
  std::string err = ReadAll(folder / "err.txt");
  EXPECT_NE(err.find("GIS files need the GDAL module libtessaly_gdal.so, which could not be "
                     "loaded ("),
            std::string::npos)
      << err;
  EXPECT_NE(err.find(place.string()), std::string::npos) << err;

#ifdef TESSALY_PICTURE_LAYER_FILE
  // Another module in its place (the picture layer has no GIS entry point).
  fs::create_directories(place.parent_path());
  fs::copy_file(TESSALY_PICTURE_LAYER_FILE, place);
  EXPECT_EQ(run("island.tif"), 1);
  err = ReadAll(folder / "err.txt");
  EXPECT_NE(err.find(place.string() + " belongs to another build"), std::string::npos) << err;
  // Must go before the real module is copied in, because copy_file without options fails on an
  // existing target.
  fs::remove(place);
#endif

  // The module put in its place beside the copy: the copy reads the raster.
  fs::create_directories(place.parent_path());
  fs::copy_file(built, place);
  // The command that failed before now succeeds with nothing changed but the module's place.
  EXPECT_EQ(run("island.tif"), 0) << ReadAll(folder / "err.txt");
}

// The guide's worked example: the GeoTIFF opened again has the area map's geotransform and
// coordinate system, and the report is the text example's but for its input and the names.
TEST(GisCli, TheWorkedExampleWritesItsMapsOnTheAreaMapsPlace) {
  const tessaly::testsupport::ScratchFolder scratch{"tessaly-gis"};
  const fs::path& folder = scratch.Path();
  const fs::path gis = fs::path(TESSALY_SOURCE_DIR) / "examples/gis";
  const CliResult run = RunCli(
      Args({"biogeography", "--map", (gis / "areamap.tif").string(), "--species",
            (gis / "ranges.gpkg").string(), "--species-field", "species", "--geotiff", "results"}),
      folder);
  ASSERT_EQ(run.status, 0) << run.err;
  const gis::GisLayer& layer = test::GisLayerForTest();
  gis::RasterGrid area, expected;
  ASSERT_TRUE(layer.ReadBand((gis / "areamap.tif").string(), 1, {1000, 1}, area).Ok());
  ASSERT_TRUE(
      layer.ReadBand((folder / "results/expected_richness.tif").string(), 1, {1000, 1}, expected)
          .Ok());
  EXPECT_EQ(expected.georeference.transform, area.georeference.transform);
  // In GDAL's order these are left edge, cell width, row skew, top edge, column skew and cell
  // height, negative because rows run downwards. The first cell spans x from 500000 to 501000 and
  // y from 4200000 down to 4199000.
  EXPECT_EQ(expected.georeference.transform,
            (gis::GeoTransform{500000, 1000, 0, 4200000, 0, -1000}));
  EXPECT_TRUE(layer.SameCrs(expected.georeference.crsWkt, area.georeference.crsWkt));
  EXPECT_TRUE(layer.SameCrs(expected.georeference.crsWkt, test::CrsWkt("EPSG:32633")));

  const CliResult text = RunCli(Args({"biogeography", "--map", (kIsland / "areamap.txt").string(),
                                      "--species", (kIsland / "species").string()}),
                                folder);
  std::string names = WithoutFirstLine(text.out);
  // Erases four of the five matched characters and keeps the space, so "Anolis.txt 3" becomes
  // "Anolis 3". The polygon file names its species without a suffix, and the text report must be
  // brought to the same form.
  for (std::size_t at; (at = names.find(".txt ")) != std::string::npos;)
    names.erase(at, 4);
  EXPECT_EQ(WithoutFirstLine(run.out), names);
}

// examples/gis/make-example remakes the example's files with GDAL's tools: they give the
// analyses what the files kept in the repository give.
TEST(GisCli, TheExampleScriptRemakesTheExample) {
  // The shell's command -v fails when a tool is absent, so a machine without both tools skips the
  // test instead of failing it.
  if (std::system("command -v gdal_translate >/dev/null && command -v ogr2ogr >/dev/null") != 0)
    GTEST_SKIP() << "GDAL's tools (gdal-bin) are not installed";
  const tessaly::testsupport::ScratchFolder scratch{"tessaly-gis"};
  const fs::path& folder = scratch.Path();
  const fs::path gis = fs::path(TESSALY_SOURCE_DIR) / "examples/gis";
  ASSERT_EQ(std::system((Quote((gis / "make-example").string()) + " " +
                         Quote((folder / "made").string()) + " >/dev/null")
                            .c_str()),
            0);
  // Uses EXPECT because ASSERT returns without a value and cannot stand in a lambda that returns a
  // string.
  auto report = [&](const fs::path& from) {
    const CliResult run =
        RunCli(Args({"biogeography", "--map", (from / "areamap.tif").string(), "--species",
                     (from / "ranges.gpkg").string(), "--species-field", "species"}),
               folder);
    EXPECT_EQ(run.status, 0) << run.err;
    return WithoutFirstLine(run.out);
  };
  // Compares reports rather than file bytes, so the files may differ in encoding as long as the
  // analyses agree.
  EXPECT_EQ(report(folder / "made"), report(gis));
}

// Takes one map through coordinate lines to text and to GeoTIFF and back, then checks that lists
// which do not form a grid are refused. Each step reads the file written by the one before, so
// their order matters.
TEST(GisCli, CoordinateLinesConvertToGeoreferencedMapsAndBack) {
  const tessaly::testsupport::ScratchFolder scratch{"tessaly-gis"};
  const fs::path& folder = scratch.Path();
  const std::string map = (kIsland / "areamap.txt").string();
  const CliResult lines = RunCli({"convert", "grid-to-xyz", "--in", map, "--out", "a.xyz"}, folder);
  ASSERT_EQ(lines.status, 0) << lines.err;
  // Each line holds a cell's centre and value, starting with the top row: on ten rows of unit
  // cells the first centre is x = 0.5, y = 10 - 0.5 = 9.5. The two full lines take 11 characters
  // each with their line ends, and "2.5" makes 25.
  EXPECT_EQ(ReadAll(folder / "a.xyz").substr(0, 25), "0.5 9.5 0\r\n1.5 9.5 0\r\n2.5");
  // Back to a text map: the same bytes as the map.
  const CliResult text = RunCli({"convert", "xyz-to-grid", "--in", "a.xyz"}, folder);
  ASSERT_EQ(text.status, 0) << text.err;
  EXPECT_EQ(text.out, ReadAll(map));
  // To a GeoTIFF with a coordinate system, and its lines again.
  ASSERT_EQ(
      RunCli({"convert", "xyz-to-grid", "--in", "a.xyz", "--crs", "EPSG:3857", "--out", "m.tif"},
             folder)
          .status,
      0);
  gis::RasterGrid back;
  ASSERT_TRUE(
      test::GisLayerForTest().ReadBand((folder / "m.tif").string(), 1, {1000, 1}, back).Ok());
  // The corner is worked back from the centres: half a cell left of 0.5 is 0, and half a cell
  // above 9.5 is 10.
  EXPECT_EQ(back.georeference.transform, (gis::GeoTransform{0, 1, 0, 10, 0, -1}));
  EXPECT_TRUE(test::GisLayerForTest().SameCrs(back.georeference.crsWkt, test::CrsWkt("EPSG:3857")));
  const CliResult again = RunCli({"convert", "grid-to-xyz", "--in", "m.tif"}, folder);
  // The lines match the first conversion byte for byte, so neither the values nor the centres
  // shift on the way through the GeoTIFF.
  EXPECT_EQ(again.out, ReadAll(folder / "a.xyz"));

  // The lines read as column and row numbers lie beyond the grid: no grid of zeros, exit 1.
  std::ofstream(folder / "utm.xyz") << "500500 4199500 0\n501500 4199500 4.8\n";
  // Here the first two numbers are taken as column and row, and 500500 is far beyond 12 columns.
  const CliResult zeros = RunCli(
      {"convert", "three-to-grid", "--in", "utm.xyz", "--rows", "10", "--cols", "12"}, folder);
  EXPECT_EQ(zeros.status, 1);
  EXPECT_EQ(zeros.out, "");
  EXPECT_NE(zeros.err.find("No row of the list lies on the grid of 10 rows and 12 columns."),
            std::string::npos)
      << zeros.err;
  // The message also points to the conversion that does take coordinates.
  EXPECT_NE(zeros.err.find("xyz-to-grid"), std::string::npos);
  // Points that are no regular grid are refused with the line, never an all-zero grid.
  std::ofstream(folder / "scattered.xyz") << "0 0 1\n1 0 2\n2.5 0 3\n";
  const CliResult scattered = RunCli({"convert", "xyz-to-grid", "--in", "scattered.xyz"}, folder);
  EXPECT_EQ(scattered.status, 1);
  EXPECT_EQ(scattered.out, "");
  EXPECT_NE(scattered.err.find("scattered.xyz: x = 1 is off the regular grid"), std::string::npos)
      << scattered.err;
}

} // namespace
} // namespace tessaly::clitest
