#pragma once
// The biogeography results window: runs the program's biogeography session (the data and
// settings its options dialog edits) and shows the results of its last run (grids, deviation
// statistic, regression, the summary report) with a menu that saves them.
#include "core/rangesim/BiogeographyMaps.h"
#include "core/rangesim/BiogeographySession.h"
#include "core/toolkit/RunControl.h"
#include "core/toolkit/StringGrid.h"
#include "gui/rangesim/RangeResultsWindow.h"

#include <filesystem>
#include <functional>
#include <vector>

class QListWidget;
class QPlainTextEdit;

namespace tessaly::gui {

class MapGridView;
class MapPicturePane;
class TBiogeographyOpts;

class TBiogeography : public RangeResultsWindow {
  Q_OBJECT
public:
  TBiogeography(tessaly::BiogeographySession& session, TBiogeographyOpts& options,
                QWidget* parent = nullptr);
  // The program makes this window before the options dialog; it is told the dialog once
  // that exists (a run takes the cells still being typed there and leaves the dialog showing
  // the data as the run left it). Run does nothing until then.
  explicit TBiogeography(tessaly::BiogeographySession& session, QWidget* parent = nullptr);
  void SetOptions(TBiogeographyOpts* options) { options_ = options; }

  // One analysis on the main grid. Outside batch mode a completed run closes the progress
  // display and shows this window modally; in batch mode the run writes the report and the
  // batch summary instead. A refused or aborted run shows nothing more.
  void Run(tessaly::RunControl& control);

  const tessaly::BiogeographyResults& Results() const { return results_; }
  tessaly::BiogeographyOutcome LastOutcome() const { return outcome_; }

  MapGridView* InputGrid;
  MapGridView* SpeciesRichnessGrid;
  MapGridView* SimulationGrid;
  MapGridView* ObservedSpeciesGrid;
  MapGridView* SimulationSpeciesGrid;
  MapGridView* ExpectedGrid;
  // The pictures of the maps, in the order of BiogeographyMaps: area, observed richness,
  // simulated richness, expected, observed minus expected.
  std::vector<MapPicturePane*> MapPanes;
  // The "Deviation statistic" page: the deviation index's lines, its observed marker, the
  // histogram's columns (MeanHistogramMemo its hidden ranges) and its null distribution.
  HistogramPage Deviation;
  NullDistributionChart* IndexChart;
  QPlainTextEdit* MeanMemo;
  QPlainTextEdit* ObservedMeanMemo;
  QPlainTextEdit* MeanHistogramMemoLow;
  QPlainTextEdit* MeanHistogramMemoHigh;
  QPlainTextEdit* MeanHistogramMemo2;
  QPlainTextEdit* Memo3;
  // Hidden.
  QListWidget* ResponseListBox;
  MapGridView* ResponseGrid;
  QPlainTextEdit* Memo2;
  MapGridView* StandardizedGrid;
  QPlainTextEdit* MeanHistogramMemo;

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
    return tessaly::BiogeographyMapLayers(results_);
  }
  // The files the last run analysed (area map, species files): a save over one asks first.
  std::vector<std::filesystem::path> AnalysedFiles() const override;
  // Where result saves and "Sim" files go: the analysed area map's folder.
  QString ResultFolder() const override;

private:
  tessaly::BiogeographySession& session_;
  TBiogeographyOpts* options_ = nullptr;
  tessaly::BiogeographyResults results_;
  tessaly::BiogeographyOutcome outcome_ = tessaly::BiogeographyOutcome::NotStarted;
  tessaly::StringGrid responseGrid_;
  tessaly::StringGrid standardizedGrid_;
};

} // namespace tessaly::gui
