#pragma once
// The biogeography results window: runs the program's biogeography session (the data and
// settings its options dialog edits) and shows the results of its last run (grids, deviation
// statistic, regression, the summary report) with a menu that saves them.
#include "core/rangesim/BiogeographySession.h"
#include "core/toolkit/RunControl.h"
#include "core/toolkit/StringGrid.h"

#include <QDialog>

#include <filesystem>
#include <functional>
#include <vector>

class QAction;
class QGroupBox;
class QListWidget;
class QMenu;
class QMenuBar;
class QPlainTextEdit;
class QTabWidget;

namespace tessaly::gui {

class MapGridView;
class MapPicturePane;
class NullDistributionChart;
class TBiogeographyOpts;

class TBiogeography : public QDialog {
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

  // The main window's help command; nothing while unset.
  std::function<void()> Help;

  QPlainTextEdit* TimeMemo;
  QTabWidget* PageControl1;
  MapGridView* InputGrid;
  MapGridView* SpeciesRichnessGrid;
  MapGridView* SimulationGrid;
  MapGridView* ObservedSpeciesGrid;
  MapGridView* SimulationSpeciesGrid;
  MapGridView* ExpectedGrid;
  // The pictures of the maps, in the order of BiogeographyMaps: area, observed richness,
  // simulated richness, expected, observed minus expected.
  std::vector<MapPicturePane*> MapPanes;
  // The deviation index's null distribution, on the "Deviation statistic" page.
  NullDistributionChart* IndexChart;
  QPlainTextEdit* MeanMemo;
  QPlainTextEdit* ObservedMeanMemo;
  QPlainTextEdit* MeanHistogramMemoLow;
  QPlainTextEdit* MeanHistogramMemoHigh;
  QPlainTextEdit* MeanHistogramMemo2;
  QPlainTextEdit* Memo3;
  QPlainTextEdit* Memo1;
  // Hidden.
  QListWidget* ResponseListBox;
  MapGridView* ResponseGrid;
  QPlainTextEdit* Memo2;
  MapGridView* StandardizedGrid;
  QPlainTextEdit* MeanHistogramMemo;

  QMenuBar* MainMenu1;
  QMenu* Save1;
  QAction* Summary1;
  QAction* Observedspeciesrichness1;
  QAction* Expectedmatrix1;
  QAction* PicturesPng1;
  QAction* PicturesSvg1;
  QAction* close1;
  QAction* Help1;

  void Summary1Click();
  void Observedspeciesrichness1Click();
  void Expectedmatrix1Click();
  void close1Click();
  void Help1Click();

  // Fills every page from the results of the last run.
  void DisplayResults();

protected:
  // Shows the window modally at the end of a run; tests replace it.
  virtual void ShowResultsModal();

private:
  QWidget* BuildDeviationPage();
  void BuildMenus();

  tessaly::BiogeographySession& session_;
  TBiogeographyOpts* options_ = nullptr;
  // The files the last run analysed (area map, species files): a save over one asks first.
  std::vector<std::filesystem::path> AnalysedFiles() const;
  // Where result saves and "Sim" files go: the analysed area map's folder.
  QString ResultFolder() const;
  tessaly::BiogeographyResults results_;
  tessaly::BiogeographyOutcome outcome_ = tessaly::BiogeographyOutcome::NotStarted;
  tessaly::StringGrid responseGrid_;
  tessaly::StringGrid standardizedGrid_;
};

} // namespace tessaly::gui
