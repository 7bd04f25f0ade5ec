// The desktop with GIS files: a raster area map, species from range polygons through the
// species-file button and its polygon dialog, the report as from the text files, and the
// result maps saved from the results window's menu.
#include "core/GisTestSupport.h"
#include "gui/rangesim/BiogeoGuiTestSupport.h"
#include "gui/rangesim/RangePolygonsDialog.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>

#include <gtest/gtest.h>

#include <fstream>

namespace tessaly::gui::biogeo_test {
namespace {

using ::tessaly::gui::testing::WhenModal;

// Builds the GIS twins of the island text data in the scratch folder: a GeoTIFF of the area map
// and a GeoJSON file with one feature per species. Both come from the same text files, so a run on
// either form should agree.
class GisWindowsTest : public BiogeoWindowsTest {
protected:
  GisWindowsTest() {
    // The raster and the polygons share this georeference; without a common place the ranges would
    // not fall on the map's cells.
    const gis::Georeference& place = tessaly::test::MercatorPlace();
    test::WriteRasterFile(test::TextMapRaster(kIsland / "areamap.txt", place),
                          gis::RasterFormat::GeoTiff, scratch.Path() / "island.tif");
    std::vector<std::string> features;
    for (const std::string& name : ListTxtFiles(kIsland / "species")) {
      StringGrid range;
      EXPECT_EQ(ReadMapFile(kIsland / "species" / name, range), MapReadStatus::Read);
      features.push_back(test::RangeFeature(name, range, place));
    }
    polygons = scratch.Write("ranges.geojson", test::FeatureCollection(features));
  }
  // Runs the simulation with whatever is loaded and returns the report. The iterations and the
  // seed are fixed so that two calls can be compared; a seed of 0 would take the system clock.
  std::vector<std::string> RunReport() {
    Type(options.IterationsEdit, "20");
    Type(options.RandomSeedEdit, "7");
    PressRun();
    RunControl control(ws.AbortRequested);
    results.Run(control);
    EXPECT_EQ(results.LastOutcome(), BiogeographyOutcome::ShowResults);
    return results.Results().SummaryLines;
  }
  std::filesystem::path polygons;
};

// The text run comes first as the reference, then the same data is loaded as raster and polygons.
TEST_F(GisWindowsTest, RasterMapAndRangePolygonsGiveTheReportOfTheTextFiles) {
  Prepare(kIsland / "areamap.txt", kIsland / "species");
  std::vector<std::string> text = RunReport();

  options.FormShow();
  dialogs.fileAnswers.push_back(Q(scratch.Path() / "island.tif"));
  options.Button2->click();
  EXPECT_EQ(options.StatusLine->text(), "Loaded an area map of 10 rows × 12 columns");
  // The file dialog, then the polygon dialog: its layer, the field it proposes, the rule.
  dialogs.openAnswers.push_back(Q(polygons));
  QString layerShown, fieldShown;
  // Registered before the click, because the button's handler blocks in the modal dialog until
  // this callback accepts it.
  WhenModal([&](QWidget* modal) {
    auto* dialog = qobject_cast<TRangePolygonsDialog*>(modal);
    ASSERT_NE(dialog, nullptr);
    layerShown = dialog->LayerBox->currentText();
    fieldShown = dialog->FieldBox->currentText();
    EXPECT_FALSE(dialog->AllTouchedBox->isChecked());
    dialog->accept();
  });
  options.SpeciesFileButton->click();
  EXPECT_EQ(fieldShown, "species");
  EXPECT_TRUE(layerShown.startsWith("ranges (15 features)")) << layerShown.toStdString();
  EXPECT_EQ(options.StatusLine->text(), "15 species");
  EXPECT_TRUE(dialogs.Texts().isEmpty()) << dialogs.Texts().join("|").toStdString();
  std::vector<std::string> gis = RunReport();
  // Stops on a size mismatch, so that stepping past the first line of both reports below is valid.
  ASSERT_EQ(gis.size(), text.size());
  // The first line names the input file and must differ; every later line has to match the text
  // run.
  EXPECT_EQ(gis[0], "Input file = " + (scratch.Path() / "island.tif").string());
  EXPECT_EQ(std::vector(gis.begin() + 1, gis.end()), std::vector(text.begin() + 1, text.end()));

  // The result maps from the Save menu, into a chosen folder, on the raster's place.
  dialogs.directoryAnswers.push_back(Q(scratch.Path() / "maps"));
  results.MapsGeoTiff1->trigger();
  dialogs.directoryAnswers.push_back(Q(scratch.Path() / "maps"));
  results.MapsAsciiGrid1->trigger();
  // Checks the files of both exports; the ASCII grid comes with a .prj file beside it.
  for (const char* file : {"area.tif", "observed_richness.tif", "expected_richness.tif",
                           "observed_minus_expected.tif", "area.asc", "area.prj"})
    EXPECT_TRUE(std::filesystem::is_regular_file(scratch.Path() / "maps" / file)) << file;
  gis::RasterGrid back;
  ASSERT_TRUE(test::GisLayerForTest()
                  .ReadBand((scratch.Path() / "maps" / "expected_richness.tif").string(), 1,
                            {1000, 1}, back)
                  .Ok());
  // Reading a result map back shows that the position of the input raster was carried through the
  // run into the export.
  EXPECT_EQ(back.georeference.transform, tessaly::test::MercatorPlace().transform);

  // A cancelled species file keeps the species the user has.
  dialogs.openAnswers.push_back(QString());
  options.SpeciesFileButton->click();
  EXPECT_EQ(options.StatusLine->text(), "15 species");
}

// A refused raster must leave the loaded map and species alone, unlike a one-line text map, which
// still replaces the main grid.
TEST_F(GisWindowsTest, ARasterThatCannotBeAMapIsToldAndChangesNothing) {
  Prepare(kIsland / "areamap.txt", kIsland / "species");
  const StringGrid before = ws.MainGrid;
  dialogs.ClearTexts();
  // The header declares 100000 × 100000, or ten billion cells, but only one value follows. The
  // message has to quote the declared size.
  dialogs.fileAnswers.push_back(Q(scratch.Write(
      "huge.asc", "ncols 100000\nnrows 100000\nxllcorner 0\nyllcorner 0\ncellsize 1\n1\n")));
  options.Button2->click();
  ASSERT_EQ(dialogs.Texts().size(), 1);
  EXPECT_TRUE(dialogs.Texts()[0].contains("declares 100000 columns and 100000 rows"))
      << dialogs.Texts()[0].toStdString();
  EXPECT_EQ(ws.MainGrid, before);
  EXPECT_EQ(options.StatusLine->text(), "15 species");
}

} // namespace
} // namespace tessaly::gui::biogeo_test
