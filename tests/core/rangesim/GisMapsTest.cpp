// Area maps and species from GIS files give the analyses exactly what the text files give, and
// the results go back onto the map's georeference.
#include "core/GisTestSupport.h"
#include "core/rangesim/BiogeographyMaps.h"
#include "core/rangesim/BiogeographySession.h"
#include "core/rangesim/RangeSimTestSupport.h"
#include "core/spatial/SpatialMaps.h"
#include "core/spatial/SpatialRun.h"
#include "core/spatial/SpatialSession.h"
#include "core/toolkit/DataMatrixFile.h"
#include "core/toolkit/GeoreferencedMaps.h"
#include "core/toolkit/NumberText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>

namespace tessaly {
namespace {

using test::ScratchFolder;

const std::filesystem::path kExamples = std::filesystem::path(TESSALY_SOURCE_DIR) / "examples";
const std::filesystem::path kIsland = kExamples / "biogeography";

// Splits at the line feed only. A carriage return before it stays at the end of the line, which
// does no harm as long as both reports are split this way.
std::vector<std::string> ReportLines(const std::string& bytes) {
  std::vector<std::string> lines;
  std::istringstream in(bytes);
  for (std::string line; std::getline(in, line);)
    lines.push_back(line);
  return lines;
}

// The reports of two runs apart from their first line, which names the input file.
void ExpectSameReportButTheInputLine(const std::string& a, const std::string& b,
                                     const std::string& what) {
  // The size check comes first because the first line is read and erased below. That line has to
  // differ: equal first lines would mean that both runs were given the same file and the
  // comparison proved nothing. A failed ASSERT leaves this helper only; the calling test goes on.
  std::vector<std::string> la = ReportLines(a), lb = ReportLines(b);
  ASSERT_GT(la.size(), 40u) << what;
  ASSERT_EQ(la.size(), lb.size()) << what;
  EXPECT_NE(la[0], lb[0]) << what;
  la.erase(la.begin());
  lb.erase(lb.begin());
  EXPECT_EQ(la, lb) << what;
}

// The species of a folder of range files, or of a GIS file's first layer.
SpeciesInput Species(const std::filesystem::path& path) { return {path, {}, {}, false}; }

// One analysis with its own workspace, so two of them in a test share no settings, data or
// results. The order is to build it, adjust the settings, Load, then Run; Run can be repeated
// without loading again.
struct Biogeography {
  Workspace ws;
  BiogeographySession session{ws};
  BiogeographyResults results;
  CollectedMessages messages;

  // The seed is fixed, so two runs on equal input must give equal numbers and any difference comes
  // from how the files were read.
  explicit Biogeography(const char* iterations = "30") {
    session.settings.IterationsText = iterations;
    session.settings.RandomSeedText = "7";
  }
  bool Load(const std::filesystem::path& map, const SpeciesInput& species) {
    return LoadInput(session, map, species, messages);
  }
  // Expects the run to finish but returns the report in any case, as EXPECT does not stop the
  // test.
  std::string Run() {
    RunControl control(ws.AbortRequested);
    EXPECT_EQ(tessaly::Run(session, control, messages, results), GrowthOutcome::ShowResults);
    return SummaryBytes(results);
  }
};

// Starts from a new workspace on each call and expects loading without any message, so a warning
// about a raster fails the test even if the reports agree.
std::string BiogeographyReport(const std::filesystem::path& map, const SpeciesInput& species,
                               Dispersal dispersal = Dispersal::Contiguous) {
  Biogeography run;
  run.session.settings.DispersalAlgorithm = dispersal;
  EXPECT_TRUE(run.Load(map, species)) << map;
  EXPECT_TRUE(run.messages.texts.empty()) << run.messages.texts.front();
  return run.Run();
}

// The counterpart for the spatial analysis, with its own fixed seed and iterations. The range may
// be a text file or a raster, as may the map.
std::string SpatialReport(const std::filesystem::path& map, const std::filesystem::path& range) {
  Workspace ws;
  SpatialSession session(ws);
  session.settings.IterationsText = "60";
  session.settings.RandomSeedText = "5";
  session.settings.Statistic = DistinctClumps;
  CollectedMessages messages;
  EXPECT_TRUE(LoadInput(session, map, range, messages)) << map;
  SpatialResults results;
  RunControl control(ws.AbortRequested);
  EXPECT_EQ(Run(session, control, messages, results), GrowthOutcome::ShowResults);
  return SummaryBytes(results);
}

// Writes each example map as a raster in two formats and runs it under two dispersals against the
// text map. The species stay text files in the first part, so only the reading of the area map
// differs. The second part does the same for the spatial analysis and then turns the range into a
// raster too.
TEST(GisMaps, RastersOfTheExampleMapsGiveTheTextMapsReports) {
  ScratchFolder scratch;
  const gis::Georeference& place = test::MercatorPlace();
  std::vector<std::filesystem::path> maps{kIsland / "areamap.txt"};
  for (const std::string& name : ListTxtFiles(kIsland / "surveys"))
    maps.push_back(kIsland / "surveys" / name);
  for (const std::filesystem::path& map : maps)
    for (const auto& [format, suffix] : {std::pair{gis::RasterFormat::GeoTiff, ".tif"},
                                         std::pair{gis::RasterFormat::AsciiGrid, ".asc"}}) {
      // filename() returns a new path, so replacing the extension does not change map: areamap.txt
      // gives areamap.tif in the scratch folder.
      const auto raster = scratch.Path() / map.filename().replace_extension(suffix);
      test::WriteRasterFile(test::TextMapRaster(map, place), format, raster);
      for (const Dispersal dispersal : {Dispersal::Contiguous, Dispersal::SteppingStone})
        ExpectSameReportButTheInputLine(
            BiogeographyReport(map, Species(kIsland / "species"), dispersal),
            BiogeographyReport(raster, Species(kIsland / "species"), dispersal), raster.string());
    }

  const auto spatialMap = kExamples / "spatial" / "areamap.txt";
  const auto tif = scratch.Path() / "spatial.tif";
  test::WriteRasterFile(test::TextMapRaster(spatialMap, place), gis::RasterFormat::GeoTiff, tif);
  for (const std::string& name : ListTxtFiles(kExamples / "spatial" / "ranges")) {
    const auto range = kExamples / "spatial" / "ranges" / name;
    // The suffix is appended, not replaced, so every range gets a raster name of its own beside
    // spatial.tif.
    const auto rangeTif = scratch.Path() / (name + ".tif");
    test::WriteRasterFile(test::TextMapRaster(range, place), gis::RasterFormat::GeoTiff, rangeTif);
    const std::string text = SpatialReport(spatialMap, range);
    ExpectSameReportButTheInputLine(text, SpatialReport(tif, range), name);
    // With the range as a raster too, the second line names that file as well.
    std::vector<std::string> both = ReportLines(SpatialReport(tif, rangeTif));
    std::vector<std::string> texts = ReportLines(text);
    // Equal lengths are required before the two reports are compared from their third line on.
    ASSERT_EQ(both.size(), texts.size());
    EXPECT_EQ(std::vector(both.begin() + 2, both.end()),
              std::vector(texts.begin() + 2, texts.end()))
        << name;
  }
}

// Gives the same ranges in three forms, as a folder of text files, as polygons and as raster
// bands, and expects the same richness, species list and report. The folder's analysis is the
// reference for the other two.
TEST(GisMaps, RangePolygonsAndBandsGiveTheRichnessOfTheRangeFiles) {
  ScratchFolder scratch;
  const gis::Georeference& place = test::MercatorPlace();
  const auto map = scratch.Path() / "island.tif";
  test::WriteRasterFile(test::TextMapRaster(kIsland / "areamap.txt", place),
                        gis::RasterFormat::GeoTiff, map);
  // The species as polygons in longitude and latitude (the map is in Web Mercator), one
  // feature each named by its file, and as the bands of one virtual raster.
  std::vector<std::string> features;
  std::string bands;
  // Raised before each use, since the bands of a raster are numbered from 1.
  int band = 0;
  for (const std::string& name : ListTxtFiles(kIsland / "species")) {
    StringGrid range;
    ASSERT_EQ(ReadMapFile(kIsland / "species" / name, range), MapReadStatus::Read);
    features.push_back(test::RangeFeature(name, range, place));
    const std::string tif = name + ".tif";
    test::WriteRasterFile(test::TextMapRaster(kIsland / "species" / name, place),
                          gis::RasterFormat::GeoTiff, scratch.Path() / tif);
    // The description carries the range file's name. The species list is compared with the
    // folder's, names included, so a band without it could not match. relativeToVRT makes the
    // source name relative to the folder of the virtual raster, where the rasters are written as
    // well.
    bands += "<VRTRasterBand dataType=\"Float64\" band=\"" + std::to_string(++band) +
             "\"><Description>" + name +
             "</Description><SimpleSource><SourceFilename "
             "relativeToVRT=\"1\">" +
             tif +
             "</SourceFilename><SourceBand>1</SourceBand>"
             "</SimpleSource></VRTRasterBand>";
  }
  const auto polygons = scratch.Write("ranges.geojson", test::FeatureCollection(features));
  const gis::GeoTransform& t = place.transform;
  // Size and geotransform must be those of the area map, 12 x 10 cells at the same place. Elements
  // 0 and 3 are the origin, 1 and 5 the cell width and height; the two rotation terms are written
  // as 0.
  const auto multiBand = scratch.Write(
      "bands.vrt", "<VRTDataset rasterXSize=\"12\" rasterYSize=\"10\"><SRS>EPSG:3857</SRS>"
                   "<GeoTransform>" +
                       std::to_string(t[0]) + "," + std::to_string(t[1]) + ",0," +
                       std::to_string(t[3]) + ",0," + std::to_string(t[5]) + "</GeoTransform>" +
                       bands + "</VRTDataset>");

  Biogeography folder;
  ASSERT_TRUE(folder.Load(map, Species(kIsland / "species")));
  const std::string report = folder.Run();
  // The polygons name the attribute that holds the species, so features are grouped and named by
  // it. The bands need no attribute, as their descriptions give the names.
  for (const SpeciesInput& species :
       {SpeciesInput{polygons, "", "species", false}, SpeciesInput{multiBand, "", "", false}}) {
    Biogeography file;
    ASSERT_TRUE(file.Load(map, species)) << species.path;
    EXPECT_TRUE(file.messages.texts.empty()) << file.messages.texts.front();
    EXPECT_EQ(file.session.data.SpeciesRichnessGrid, folder.session.data.SpeciesRichnessGrid)
        << species.path;
    EXPECT_EQ(file.session.data.SpeciesRangeInfoGrid, folder.session.data.SpeciesRangeInfoGrid);
    // The run reads the file again and grows the same ranges.
    EXPECT_EQ(file.Run(), report) << species.path;
  }

  // One species per feature without a species field: named by feature id (from 0 in GeoJSON).
  Biogeography features1;
  // The same polygons without the attribute: the ranges and hence the richness stay the same, only
  // the names change. The species list is therefore not compared.
  ASSERT_TRUE(features1.Load(map, {polygons, "", "", false}));
  EXPECT_EQ(features1.session.data.SpeciesRangeInfoGrid.Cell(0, 0), "feature 0");
  EXPECT_EQ(features1.session.data.SpeciesRichnessGrid, folder.session.data.SpeciesRichnessGrid);
}

// A folder of range rasters grows the ranges of the text files they were made from, and each
// run reads the rasters again as it reads a changed text file again: the numbers kept from a
// text file's reading never stand in for a raster's.
TEST(GisMaps, RangeRastersAreReadByEveryRunAsChangedTextFilesAre) {
  ScratchFolder scratch;
  const gis::Georeference& place = test::MercatorPlace();
  const auto map = scratch.Path() / "island.tif";
  test::WriteRasterFile(test::TextMapRaster(kIsland / "areamap.txt", place),
                        gis::RasterFormat::GeoTiff, map);
  const auto texts = scratch.Path() / "texts";
  const auto rasters = scratch.Path() / "rasters";
  // Works on a copy, since the test overwrites a species file further down and must not touch the
  // examples.
  std::filesystem::copy(kIsland / "species", texts);
  test::WriteRasterFolder(texts, rasters, place);

  Biogeography text, raster;
  ASSERT_TRUE(text.Load(map, {texts, "", "", false}));
  ASSERT_TRUE(raster.Load(map, {rasters, "", "", false}));
  EXPECT_TRUE(raster.messages.texts.empty()) << raster.messages.texts.front();
  EXPECT_EQ(raster.session.data.SpeciesRichnessGrid, text.session.data.SpeciesRichnessGrid);
  // Runs both analyses and compares numbers, not reports: the reports list the species by file
  // name, and those end in .txt in one folder and .tif in the other.
  auto expectSameRuns = [&](const char* when) {
    text.Run();
    raster.Run();
    EXPECT_EQ(raster.results.ObservedIndex, text.results.ObservedIndex) << when;
    EXPECT_EQ(raster.results.SimulatedIndicesByIteration, text.results.SimulatedIndicesByIteration)
        << when;
    EXPECT_EQ(raster.results.SpeciesRichnessGrid, text.results.SpeciesRichnessGrid) << when;
  };
  expectSameRuns("as loaded");
  // Kept to show below that the changed file really altered the result.
  const double before = raster.results.ObservedIndex;

  // Bufo takes Hyla's cells in both folders after the richness map was made.
  std::filesystem::copy_file(texts / "Hyla.txt", texts / "Bufo.txt",
                             std::filesystem::copy_options::overwrite_existing);
  // Writes the raster from the text file of Hyla, so both folders again hold the same ranges.
  // Neither analysis is loaded again; the change can reach the results only if the run itself
  // reads the files.
  test::WriteRasterFile(test::TextMapRaster(texts / "Hyla.txt", place), gis::RasterFormat::GeoTiff,
                        rasters / "Bufo.tif");
  expectSameRuns("after Bufo changed");
  // Without this check the test would also pass if both runs went on using the ranges read at
  // loading.
  EXPECT_NE(raster.results.ObservedIndex, before);
}

// A species raster has to match the area map in size and in geotransform. The first part breaks
// the geotransform, the second the size, and each message names the file and the difference.
TEST(GisMaps, SpeciesRastersOffTheMapsGridAreRefusedByName) {
  ScratchFolder scratch;
  const gis::Georeference& place = test::MercatorPlace();
  const auto map = scratch.Path() / "island.tif";
  test::WriteRasterFile(test::TextMapRaster(kIsland / "areamap.txt", place),
                        gis::RasterFormat::GeoTiff, map);
  const auto species = scratch.Path() / "species";
  test::WriteRasterFolder(kIsland / "species", species, place);
  // Bufo one cell to the east; Hyla on a grid of another size.
  gis::Georeference shifted = place;
  // Element 0 is the western edge and element 1 the cell width, so the sum moves the grid exactly
  // one column to the east while its size stays the same.
  shifted.transform[0] += shifted.transform[1];
  test::WriteRasterFile(test::TextMapRaster(kIsland / "species" / "Bufo.txt", shifted),
                        gis::RasterFormat::GeoTiff, species / "Bufo.tif");
  Biogeography run;
  // Loading still succeeds: a refused species is reported in a message, not by the return value.
  ASSERT_TRUE(run.Load(map, Species(species)));
  ASSERT_EQ(run.messages.texts.size(), 1u);
  EXPECT_EQ(run.messages.texts[0], (species / "Bufo.tif").string() +
                                       ": not on the area map's grid (another geotransform)");
  // The species before it were read, as after a missing file.
  EXPECT_EQ(run.session.data.SpeciesRangeInfoGrid.Cell(0, 0), "Anolis.tif");

  // Writes the folder again on the right grid, which also replaces the shifted Bufo; otherwise
  // that file would be refused before Hyla.
  test::WriteRasterFolder(kIsland / "species", species, place);
  StringGrid wide;
  ASSERT_EQ(ReadMapFile(kExamples / "spatial" / "areamap.txt", wide), MapReadStatus::Read);
  test::WriteRasterFile(test::TextMapRaster(kExamples / "spatial" / "areamap.txt", place),
                        gis::RasterFormat::GeoTiff, species / "Hyla.tif");
  Biogeography again;
  ASSERT_TRUE(again.Load(map, Species(species)));
  ASSERT_FALSE(again.messages.texts.empty());
  EXPECT_EQ(again.messages.texts[0], (species / "Hyla.tif").string() +
                                         ": 20 columns and 15 rows, not on the area map's grid "
                                         "of 12 columns and 10 rows");
}

TEST(GisMaps, ResultMapsCarryTheMapsGeotransformCrsAndNoData) {
  ScratchFolder scratch;
  gis::Georeference place = test::MercatorPlace();
  place.hasNoData = true;
  // A value that differs from the cell contents, so that its return in the output shows it was
  // carried over from the input.
  place.noData = -32768;
  gis::RasterGrid area = test::TextMapRaster(kIsland / "areamap.txt", place);
  // The first value is the cell in column 0 of row 0. It is followed from here to the grid, where
  // it reads NA, and into the result maps, where it must again have no value.
  area.values[0] = std::nan(""); // a sea cell without a value
  const auto map = scratch.Path() / "island.tif";
  test::WriteRasterFile(area, gis::RasterFormat::GeoTiff, map);

  Biogeography run;
  ASSERT_TRUE(run.Load(map, Species(kIsland / "species")));
  EXPECT_EQ(run.session.data.MapGrid.Cell(0, 0), "NA");
  run.Run();
  const BiogeographyResults& r = run.results;
  ASSERT_TRUE(r.Georeference.FromRaster());
  CollectedMessages messages;
  // Both formats go to the same folder; their extensions keep the files apart. The loop below
  // reads back the GeoTIFFs, and the .prj check after it covers the projection file of the other
  // format.
  for (const gis::RasterFormat format : {gis::RasterFormat::GeoTiff, gis::RasterFormat::AsciiGrid})
    ASSERT_TRUE(WriteMapLayers(BiogeographyMapLayers(r), 12, 10, r.Georeference, format,
                               scratch.Path() / "out", {}, messages));
  EXPECT_TRUE(messages.texts.empty());
  const gis::GisLayer& gis = test::GisLayerForTest();
  const std::vector<std::string> names = BiogeographyMapNames();
  for (const std::string& file : MapLayerFileNames(names, gis::RasterFormat::GeoTiff)) {
    gis::RasterGrid back;
    // Reads the file back from disk, so the checks see what was stored and not what was passed to
    // the writer.
    ASSERT_TRUE(gis.ReadBand((scratch.Path() / "out" / file).string(), 1, {1000, 1}, back).Ok());
    EXPECT_EQ(back.georeference.transform, place.transform) << file;
    EXPECT_TRUE(gis.SameCrs(back.georeference.crsWkt, place.crsWkt)) << file;
    EXPECT_TRUE(back.georeference.hasNoData && back.georeference.noData == -32768) << file;
    EXPECT_TRUE(std::isnan(back.values[0])) << file; // the cell without a value stays without
    if (file == "observed_richness.tif") {
      // Checks every cell but the one without a value: x + y is 0 only at column 0, row 0.
      for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 12; ++x)
          if (x + y > 0) {
            EXPECT_EQ(back.At(x, y), ReadInteger(r.SpeciesRichnessGrid.Cell(x, y)));
          }
    }
    // The expected richness is a mean and need not be whole, so this map must keep fractions. One
    // cell is compared with the difference computed from the results.
    if (file == "observed_minus_expected.tif") {
      EXPECT_DOUBLE_EQ(back.At(5, 0),
                       ReadInteger(r.SpeciesRichnessGrid.Cell(5, 0)) - r.Expected(5, 0));
    }
  }
  EXPECT_TRUE(std::filesystem::exists(scratch.Path() / "out" / "expected_richness.prj"));

  // A map read from text has no place: its maps are written without one.
  Biogeography text;
  // The same values read from text. The maps are still written, but with neither a transform nor a
  // coordinate system, so no place is invented for them.
  ASSERT_TRUE(text.Load(kIsland / "areamap.txt", Species(kIsland / "species")));
  text.Run();
  EXPECT_FALSE(text.results.Georeference.FromRaster());
  ASSERT_TRUE(WriteMapLayers(BiogeographyMapLayers(text.results), 12, 10, text.results.Georeference,
                             gis::RasterFormat::GeoTiff, scratch.Path() / "text", {}, messages));
  gis::RasterGrid back;
  ASSERT_TRUE(
      gis.ReadBand((scratch.Path() / "text" / "area.tif").string(), 1, {1000, 1}, back).Ok());
  EXPECT_FALSE(back.georeference.hasTransform);
  EXPECT_TRUE(back.georeference.crsWkt.empty());

  // An output that is an input of the analysis is not written.
  CollectedMessages refused;
  // The output area.tif is listed here as an input, so the writer refuses the request with a
  // single message instead of replacing the file the analysis was read from.
  EXPECT_FALSE(WriteMapLayers(BiogeographyMapLayers(r), 12, 10, r.Georeference,
                              gis::RasterFormat::GeoTiff, scratch.Path() / "out",
                              {scratch.Path() / "out" / "area.tif"}, refused));
  ASSERT_EQ(refused.texts.size(), 1u);
  EXPECT_NE(refused.texts[0].find("area.tif is an input of this analysis."), std::string::npos);
}

// Raster values become cell texts before the analysis reads them, so the text must be the one a
// map file would hold. Area values keep their decimals, while range values become whole numbers.
TEST(GisMaps, RasterCellTextsAreWhatATextMapWouldHold) {
  using gis::CellType;
  EXPECT_EQ(RasterCellText(4.8, CellType::Float64), "4.8");
  // As a double this float is about 4.80000019. The cell type tells the function to write only the
  // digits that a float carries, which gives 4.8 again.
  EXPECT_EQ(RasterCellText(static_cast<float>(4.8), CellType::Float32), "4.8");
  EXPECT_EQ(RasterCellText(30, CellType::Integer), "30");
  EXPECT_EQ(RasterCellText(std::nan(""), CellType::Float64), "NA");
  // Grid cells hold the point whatever the reports' separator: the readers take no other.
  SetDecimalSeparator(',');
  EXPECT_EQ(RasterCellText(4.8, CellType::Float64), "4.8");
  // Puts the point back, because the separator set above would otherwise hold for the code that
  // follows.
  SetDecimalSeparator('.');
  // A positive value below 1 still counts as presence, so 0.4 gives 1 and is not cut to 0, while
  // 2.7 is cut to 2. Negative values and missing ones give 0, and a value too large for a 32-bit
  // integer stops at 2147483647.
  for (const auto& [value, text] : {std::pair{0.4, "1"}, std::pair{2.7, "2"}, std::pair{-1.0, "0"},
                                    std::pair{std::nan(""), "0"}, std::pair{1e12, "2147483647"}})
    EXPECT_EQ(RangeCellText(value), text) << value;
}

} // namespace
} // namespace tessaly
