#pragma once
// The spatial pattern results window: runs the program's spatial session (the area map and
// range its options dialog holds) on the main grid, and shows the pages of its last run (grids, the
// statistic, its variance or clump number, the summary report) with a menu that saves them.
#include "core/spatial/SpatialMaps.h"
#include "core/spatial/SpatialRun.h"
#include "core/toolkit/RunControl.h"
#include "gui/rangesim/RangeResultsWindow.h"

#include <vector>

namespace tessaly::gui {

class MapGridView;
class MapPicturePane;
class TSpatialPatternOpts;

class TSpatialPattern : public RangeResultsWindow {
  Q_OBJECT
public:
  // The program makes this window before the options dialog; it is told the dialog once that
  // exists, to take cells still being typed there and to show the session again after a run.
  explicit TSpatialPattern(tessaly::SpatialSession& session, QWidget* parent = nullptr);
  void SetOptions(TSpatialPatternOpts* options) { options_ = options; }

  // One analysis on the main grid. In batch mode the file the batch loop has just loaded is
  // the range, on the area map the session holds, and the run writes the report and the batch
  // summary; otherwise a completed run closes the progress display and shows this window
  // modally. A refused or aborted run leaves the last results on show.
  void Run(tessaly::RunControl& control);

  const tessaly::SpatialResults& Results() const { return results_; }
  tessaly::SpatialOutcome LastOutcome() const { return outcome_; }

  MapGridView* InputGrid;
  MapGridView* SpeciesRichnessGrid;
  MapGridView* SimulationGrid;
  MapGridView* ExpectedGrid;
  // The "Area" page (the area map's grid and picture), shown at the end of a run.
  QWidget* AreaPage;
  // The pictures of the maps, in the order of SpatialMaps: area, observed range, simulated
  // range, expected matrix.
  std::vector<MapPicturePane*> MapPanes;
  QWidget* DeviationStatisticTab;
  QWidget* VarianceTab;
  QWidget* ClumpNumberTab;
  // The statistics pages of the index, its variance and the clump number.
  HistogramPage Mean, Variance, Clumps;

  // Fills every page from the results of the last run.
  void DisplayResults();

protected:
  const tessaly::StringGrid& ObservedRichness() const override {
    return results_.SpeciesRichnessGrid;
  }
  const tessaly::StringGrid& ExpectedMatrix() const override { return results_.ExpectedGrid; }
  std::vector<tessaly::MapLayer> ResultMaps(int& cols, int& rows,
                                            tessaly::MapGeoreference& place) const override {
    cols = results_.InputGrid.ColCount();
    rows = results_.InputGrid.RowCount();
    place = results_.Georeference;
    return tessaly::SpatialMapLayers(results_);
  }

private:
  tessaly::SpatialSession& session_;
  TSpatialPatternOpts* options_ = nullptr;
  tessaly::SpatialResults results_;
  tessaly::SpatialOutcome outcome_ = tessaly::SpatialOutcome::NotStarted;
};

} // namespace tessaly::gui
