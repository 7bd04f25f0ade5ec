/*
 * Builds the dialog that edits a spatial session and decides when its choices reach a run. The
 * constructor adds the statistic, clumping and batch groups and the data pages to the shared
 * growth dialog, then fills the controls from the session. The grids are views on the session's
 * own grids, so loading a range or updating the count acts on the session at once. The settings
 * stay in the controls until RunButtonClick stores them, and each show takes the main window's
 * matrix as the area map again.
 */
#include "gui/spatial/SpatialPatternOptions.h"

#include "core/spatial/SpatialSettings.h"
#include "gui/rangesim/GrowthOptionControls.h"
#include "gui/toolkit/AnalysisWidgets.h"
#include "gui/toolkit/BusyCursor.h"
#include "gui/toolkit/FileDialogs.h"
#include "gui/toolkit/LocalText.h"
#include "gui/toolkit/MapGridView.h"
#include "gui/toolkit/RadioGroup.h"
#include "gui/toolkit/UserDialogs.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <string>

namespace tessaly::gui {

// The base is given the parameter's workspace because session_ is not bound until the base is
// complete. The pages are built before the connections and ShowSettings, which use the group
// pointers those builders fill.
TSpatialPatternOpts::TSpatialPatternOpts(tessaly::SpatialSession& session, QWidget* parent)
    : GrowthOptionsDialog(session.workspace, QStringLiteral("load &Species range "), "1000 ",
                          parent),
      session_(session) {
  setWindowTitle(QStringLiteral("Orvane -- Spatial Pattern Options"));
  Button3 = SecondButton();
  OnClick(Button2, [this] { Button2Click(); });
  OnClick(Button3, [this] { Button3Click(); });
  PreferencesPages->addTab(BuildSimulationPage(), QStringLiteral("Simulation options"));
  PreferencesPages->setCurrentIndex(1);
  BuildDataPages();
  PageControl1->setCurrentWidget(NumberOfOccurrencesTab);

  connect(DispersalGroup, &RadioGroup::Clicked, this, &TSpatialPatternOpts::DispersalGroupClick);
  connect(IndexGroup, &RadioGroup::Clicked, this, &TSpatialPatternOpts::IndexGroupClick);
  ShowSettings(session_.settings);
  // Called directly so that the enabled controls match the dispersal just shown, whether or not
  // setting an item sends Clicked.
  DispersalGroupClick();
  // The clumping pattern waits for a statistic that forms clumps.
  ClumpingGroup->setEnabled(false);
}

QWidget* TSpatialPatternOpts::BuildSimulationPage() {
  auto* page = new QWidget;
  auto* grid = new QGridLayout(page);
  SimulationGroup = new RadioGroup(QStringLiteral("S&eeding algorithm (first cell)"),
                                   {QStringLiteral("equiprobable "),
                                    QStringLiteral("proportional to area map values"),
                                    QStringLiteral("proportional to reciprocal (1/x)")},
                                   0, page);
  ColonizationGroup =
      new RadioGroup(QStringLiteral("Coloni&zation algorithm"),
                     {QStringLiteral("equiprobable"), QStringLiteral("proportional"),
                      QStringLiteral("reciprocal (1/x)")},
                     0, page);
  DispersalGroup = BuildDispersalGroup(0, page);
  ContiguousGroup = new RadioGroup(
      QStringLiteral("Co&ntiguous pattern"),
      {QStringLiteral("4 cells (rook's move)"), QStringLiteral("8 cells (queen's move)")}, 0, page);
  SteppingStoneGroup = new RadioGroup(
      QStringLiteral("S&tepping stone pattern"),
      {QStringLiteral("lost colonists"), QStringLiteral("paratrooper model")}, 0, page);
  PoissonBox = BuildPoissonBox(page, PoissonEdit);
  // Settings casts the chosen index straight to SpatialStatistic, so the labels must keep the
  // order of that enum's values.
  QStringList statistics;
  for (const char* label : tessaly::kSpatialStatisticLabels)
    statistics << QString::fromLatin1(label);
  IndexGroup = new RadioGroup(QStringLiteral("Spatia&l statistic"), statistics, 0, page);
  ClumpingGroup = new RadioGroup(
      QStringLiteral("Clumpin&g pattern "),
      {QStringLiteral("4 cells (rook's move)"), QStringLiteral("8 cells (queen's move)")}, 1, page);

  BatchFilesGroup = new RadioGroup(QStringLiteral("&Batch files"),
                                   {QStringLiteral("area maps, each with this range"),
                                    QStringLiteral("ranges, each on this area map")},
                                   0, page);
  // One tip for each item, in item order; a reordered list needs its tips, and the
  // SpatialBatchFiles values, reordered with it.
  BatchFilesGroup->SetItemToolTips(
      {QStringLiteral("In batch mode every listed file is an area map; the range of the "
                      "\"Species range\" page is analysed on each."),
       QStringLiteral("In batch mode every listed file is a species range; each is analysed on "
                      "the map of the \"Area\" page.")});

  PlaceGrowthGroups(grid, Growth());
  grid->addWidget(IndexGroup, 0, 2, 2, 1);
  grid->addWidget(ClumpingGroup, 2, 2);
  grid->addWidget(BatchFilesGroup, 3, 2);
  // The row below the last group takes the spare height, so the groups stay together at the top
  // when the dialog grows.
  grid->setRowStretch(4, 1);
  return page;
}

void TSpatialPatternOpts::BuildDataPages() {
  // The view is handed a pointer to the session's grid, so the session must outlive the dialog.
  MapGrid = new MapGridView(&session_.MapGrid, 48, true, this);
  PageControl1->addTab(MapGrid, QStringLiteral("Area"));
  SpeciesRichnessGrid = new MapGridView(&session_.SpeciesRichnessGrid, 22, true, this);
  PageControl1->addTab(SpeciesRichnessGrid, QStringLiteral("Species range"));

  NumberOfOccurrencesTab = new QWidget;
  auto* occurrences = new QVBoxLayout(NumberOfOccurrencesTab);
  SpeciesRangeInfoGrid =
      new MapGridView(&session_.SpeciesRangeInfoGrid, 110, true, NumberOfOccurrencesTab);
  Button1 = new QPushButton(QStringLiteral("&Update count"), NumberOfOccurrencesTab);
  // Push buttons in a dialog are auto-default, so Enter could press this one; turning that off
  // leaves Enter to the dialog's default button.
  Button1->setAutoDefault(false);
  OnClick(Button1, [this] { Button1Click(); });
  occurrences->addWidget(SpeciesRangeInfoGrid, 1);
  occurrences->addWidget(Button1, 0, Qt::AlignLeft);
  PageControl1->addTab(NumberOfOccurrencesTab, QStringLiteral("Number of occurrences"));

  DebugTab = new QWidget;
  auto* debug = new QHBoxLayout(DebugTab);
  DebugMemo = new QPlainTextEdit(DebugTab);
  DebugMemo->setReadOnly(true);
  temporaryspeciesGrid = new MapGridView(&session_.TemporarySpeciesGrid, 22, false, DebugTab);
  debug->addWidget(DebugMemo);
  debug->addWidget(temporaryspeciesGrid, 1);
  // addTab returns the new page's index, which hides the page at once; ShowDebugPage reveals it
  // when the session has debug lines.
  PageControl1->setTabVisible(PageControl1->addTab(DebugTab, QStringLiteral("Debug")), false);
}

// Starts from a fresh SpatialSettings, so a field that neither the growth reader nor these lines
// fill has its default, not the session's value. The casts rely on item order: the second batch
// item has index 1 and becomes the enum value 1.
tessaly::SpatialSettings TSpatialPatternOpts::Settings() const {
  tessaly::SpatialSettings s;
  ReadGrowthSettings(Growth(), s);
  s.Statistic = static_cast<tessaly::SpatialStatistic>(IndexGroup->ItemIndex());
  s.Clumping = static_cast<tessaly::ClumpingPattern>(ClumpingGroup->ItemIndex());
  s.BatchFiles = static_cast<tessaly::SpatialBatchFiles>(BatchFilesGroup->ItemIndex());
  return s;
}

// The mirror of Settings. A field added to one must be added to the other, or resetting the
// defaults would lose it or not show it.
void TSpatialPatternOpts::ShowSettings(const tessaly::SpatialSettings& s) {
  ShowGrowthSettings(Growth(), s);
  IndexGroup->SetItemIndex(static_cast<int>(s.Statistic));
  ClumpingGroup->SetItemIndex(static_cast<int>(s.Clumping));
  BatchFilesGroup->SetItemIndex(static_cast<int>(s.BatchFiles));
}

void TSpatialPatternOpts::FormShow() {
  // Each show picks up the main window's matrix as the area map.
  session_.TakeMainGrid();
  FileEdit->setText(FromLocal(ws_.CurrentFileName));
  ShowDebugPage();
  RunButton->setFocus();
}

// FormShow runs even if no file was opened; it then just takes the present main grid again and
// refreshes the name and debug page.
void TSpatialPatternOpts::Button2Click() {
  if (OpenMainFile)
    OpenMainFile();
  FormShow();
}

void TSpatialPatternOpts::Button3Click() {
  // The range is cleared first; a cancelled choice leaves it cleared.
  session_.ClearRange();
  const QString path = AskOpenFile(this, kMapFileFilter);
  if (!path.isEmpty()) {
    // Made only once a file is chosen, so the cursor covers the reading and not the file dialog.
    BusyCursor busy;
    BoxMessages messages(this);
    session_.ReadRangeFile(ToPath(path), messages);
  }
  // Refreshed after a cancelled choice too, since clearing the range may have changed the debug
  // lines.
  ShowDebugPage();
}

void TSpatialPatternOpts::Button1Click() { session_.UpdateCount(); }

void TSpatialPatternOpts::RunButtonClick() {
  // A count the run would refuse is refused here, where it can be typed again.
  const tessaly::SpatialSettings typed = Settings();
  if (!IterationsAccepted(typed.IterationsText))
    return;
  // The one moment the dialog's settings reach the session: Cancel leaves them as they were.
  session_.settings = typed;
  // Follows the assignment above so that the preparation sees the new settings. RunRequested is
  // then set before accept closes the dialog, so it is in place when control returns to the
  // opener.
  session_.PrepareRun();
  ws_.RunRequested = true;
  ShowDebugPage();
  accept();
}

// Works on a copy of what the controls show and writes it back to them only; the session keeps its
// settings until Run.
void TSpatialPatternOpts::ResetDefaultsButtonClick() {
  tessaly::SpatialSettings s = Settings();
  s.ResetDefaults();
  ShowSettings(s);
  RunButton->setFocus();
}

// The answer depends on the dispersal as well as the statistic, so both are read from the
// controls.
void TSpatialPatternOpts::IndexGroupClick() {
  ClumpingGroup->setEnabled(
      tessaly::SpatialEnablingFor(static_cast<tessaly::Dispersal>(DispersalGroup->ItemIndex()),
                                  static_cast<tessaly::SpatialStatistic>(IndexGroup->ItemIndex()))
          .clumpingGroup);
}

// The page's index is looked up at each call, so adding or moving other tabs does not break this.
// An empty list hides the page, and one line is enough to show it.
void TSpatialPatternOpts::ShowDebugPage() {
  DebugMemo->setPlainText(JoinLines(session_.DebugLines));
  PageControl1->setTabVisible(PageControl1->indexOf(DebugTab), !session_.DebugLines.empty());
}

} // namespace tessaly::gui
