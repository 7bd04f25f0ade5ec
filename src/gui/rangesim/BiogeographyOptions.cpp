/*
 * Lets the user load, create, edit and clear the biogeography data and choose the simulation
 * settings. The grid views look straight into data_, while the title, file list and debug text are
 * copies that ShowDataTexts refreshes. File readers share OpenIntoData, and the species folder
 * commands share CreateFromChosenFolder. Settings and ShowSettings translate between controls and
 * settings; RunButtonClick checks the typed counts, stores the settings, raises RunRequested and
 * closes the dialog.
 */
#include "gui/rangesim/BiogeographyOptions.h"

#include "gui/toolkit/BusyCursor.h"

#include "core/rangesim/BiogeographyRun.h"
#include "core/rangesim/MapText.h"
#include "core/toolkit/Progress.h"
#include "gui/rangesim/AddSpecies.h"
#include "gui/rangesim/GrowthOptionControls.h"
#include "gui/rangesim/RangePolygonsDialog.h"
#include "gui/toolkit/AnalysisWidgets.h"
#include "gui/toolkit/FileDialogs.h"
#include "gui/toolkit/MapGridView.h"
#include "gui/toolkit/RadioGroup.h"
#include "gui/toolkit/UserDialogs.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <filesystem>
#include <string>

namespace tessaly::gui {

namespace {

// "Biogeography Options" until an area map was loaded, then "Orvane : " + its full path.
QString Caption(const tessaly::BiogeographyData& data) {
  return data.AreaMapPath.empty() ? QStringLiteral("Biogeography Options")
                                  : QStringLiteral("Orvane : ") + FromLocal(data.AreaMapPath);
}

// "area map of 10 rows × 12 columns".
QString AreaMapSizeText(const tessaly::StringGrid& map) {
  return QStringLiteral("area map of ") + QString::fromStdString(tessaly::MapSizeText(map));
}

// Asks before files that do not look like range maps of `map` are read as species; true to
// go on. Every ".txt" file of the folder is still read: the user decides, not a guess.
bool ConfirmUnlikelySpecies(QWidget* parent, const std::filesystem::path& folder,
                            const tessaly::StringGrid& map) {
  // The check compares the folder's files with the column and row counts of the map, so the map
  // must be loaded before the species for the answer to mean anything.
  const std::vector<std::string> unlikely =
      tessaly::UnlikelySpeciesFiles(folder, map.ColCount(), map.RowCount());
  if (unlikely.empty())
    return true;
  constexpr std::size_t kListed = 20;
  QString text = QStringLiteral("These files do not look like range maps of the %1 (another "
                                "size, or cells that are not numbers):\n")
                     .arg(AreaMapSizeText(map));
  // The names are appended after arg() has filled in the map size, so a file name that itself
  // contains "%1" is shown unchanged.
  for (std::size_t i = 0; i < unlikely.size() && i < kListed; ++i)
    text += QStringLiteral("    ") + FromLocal(unlikely[i]) + QStringLiteral("\n");
  // With 23 unlikely files, 20 are named and the last line says "and 3 more"; with exactly 20 this
  // line is left out.
  if (unlikely.size() > kListed)
    text += QStringLiteral("    and %1 more\n").arg(unlikely.size() - kListed);
  text += QStringLiteral("Every \".txt\" file of the folder is read as one species. Go on?");
  return Dialogs().Confirm(parent, text);
}

} // namespace

TBiogeographyOpts::TBiogeographyOpts(tessaly::BiogeographySession& session, QWidget* parent)
    : GrowthOptionsDialog(session.workspace, QStringLiteral("create &Species richness map"),
                          "   10", parent),
      data_(session.data), settings_(session.settings) {
  setWindowTitle(Caption(data_));

  // The choosers are replaceable callbacks. An empty folder, or no source from ChooseSpeciesFile,
  // means the user cancelled. The current path is read at each call, so the folder dialog opens
  // where the last species folder was chosen.
  ChooseSpeciesFolder = [this] {
    return Dialogs().ChooseDirectory(this, QStringLiteral("Folder of species range files"),
                                     QDir::currentPath());
  };

  ChooseSpeciesFile = [this] { return AskSpeciesFile(this); };

  SpeciesButton = SecondButton();
  SpeciesFileButton = new QPushButton(QStringLiteral("species from a fi&le..."), this);
  SpeciesFileButton->setAutoDefault(false);
  SpeciesFileButton->setToolTip(
      QStringLiteral("The species from range polygons (GeoPackage, shapefile, ...) or from "
                     "one raster of a band per species, rasterized onto the area map"));
  // The new button goes directly after SpeciesButton. The position is looked up in the row's
  // layout, so it holds even if other widgets stand before it.
  if (auto* row = qobject_cast<QHBoxLayout*>(SpeciesButton->parentWidget()->layout()))
    row->insertWidget(row->indexOf(SpeciesButton) + 1, SpeciesFileButton);
  OnClick(Button2, [this] { Button2Click(); });
  OnClick(SpeciesButton, [this] { SpeciesButtonClick(); });
  OnClick(SpeciesFileButton, [this] { SpeciesFileButtonClick(); });
  // The page has to be built before the DispersalGroup connection and ShowSettings below, because
  // both use controls it creates.
  PreferencesPages->addTab(BuildSimulationPage(), QStringLiteral("Simulation options"));
  BuildDataPages();

  StatusLine = new QLabel(this);
  Frame()->addWidget(StatusLine);

  connect(DispersalGroup, &RadioGroup::Clicked, this, &TBiogeographyOpts::DispersalGroupClick);
  ShowSettings(settings_);
  DispersalGroupClick();
  // The grids follow the data by themselves; the lists and the debug page are shown again
  // whenever the data change.
  ShowDataTexts();
}

QWidget* TBiogeographyOpts::BuildSimulationPage() {
  auto* page = new QWidget;
  auto* grid = new QGridLayout(page);
  SimulationGroup = new RadioGroup(
      QStringLiteral("S&eeding algorithm (first cell)"),
      {QStringLiteral("equiprobable "), QStringLiteral("proportional to area map values")}, 0,
      page);
  ColonizationGroup = new RadioGroup(
      QStringLiteral("Coloni&zation algorithm"),
      {QStringLiteral("equiprobable"), QStringLiteral("proportional to area map values")}, 0, page);
  DispersalGroup = BuildDispersalGroup(1, page);
  ContiguousGroup = new RadioGroup(
      QStringLiteral("Co&ntiguous pattern"),
      {QStringLiteral("4 cells (Rook's move)"), QStringLiteral("8 cells (Queen's move)")}, 0, page);
  SteppingStoneGroup = new RadioGroup(
      QStringLiteral("S&tepping Stone pattern"),
      {QStringLiteral("lost colonists"), QStringLiteral("paratrooper model")}, 0, page);
  // Settings casts the item index of this group to MapDomain, and that of the next group to
  // RangeQuantile, so the texts must follow the order of the enum values. The tool tips set
  // further down are matched to items by position as well.
  MapLimitsGroup = new RadioGroup(QStringLiteral("Do&main"),
                                  {QStringLiteral("full map"), QStringLiteral("occupied cells"),
                                   QStringLiteral("latitude"), QStringLiteral("longitude")},
                                  0, page);
  RangeQuantileGroup = new RadioGroup(QStringLiteral("Range &quantile"),
                                      {QStringLiteral("full data set"), QStringLiteral("upper 50%"),
                                       QStringLiteral("lower 50%"), QStringLiteral("1-25%"),
                                       QStringLiteral("26-50%"), QStringLiteral("51-75%"),
                                       QStringLiteral("76%-100%")},
                                      0, page);
  // The group is hidden but still takes part in Settings and ShowSettings, so a quantile held in
  // the settings survives a pass through the dialog.
  RangeQuantileGroup->hide();
  SimulationGroup->SetItemToolTips(
      {QStringLiteral(
           "Each range starts in a cell drawn with equal chance among the usable cells."),
       QStringLiteral("Each range starts in a cell drawn with a chance proportional to its "
                      "area map value.")});
  ColonizationGroup->SetItemToolTips(
      {QStringLiteral("A range grows into any usable neighbouring cell with equal chance."),
       QStringLiteral("A range grows into a cell with a chance proportional to its area map "
                      "value.")});
  DispersalGroup->SetItemToolTips(
      {QStringLiteral("Colonists land anywhere on the map, not only next to the range."),
       QStringLiteral("Colonists settle in a free cell next to the range (4 or 8 neighbours)."),
       QStringLiteral("Colonists walk from the range in steps of Poisson-distributed length.")});
  MapLimitsGroup->SetItemToolTips(
      {QStringLiteral("Ranges may use every cell of the map with an area value above 0."),
       QStringLiteral("Ranges may use only cells where at least one species occurs."),
       QStringLiteral("Ranges may use only the rectangle that holds every occupied cell."),
       QStringLiteral("Admits no cells in this version: the maps keep what they held.")});

  PoissonBox = BuildPoissonBox(page, PoissonEdit);
  GroupBox6 = new QGroupBox(QStringLiteral("N&umber of replications"), page);
  // The edit is created without a parent; adding it to the box's layout makes GroupBox6 its owner.
  ExpectedReplications = MaskedEdit("   30", "Replications: 1 to 99999");
  (new QVBoxLayout(GroupBox6))->addWidget(ExpectedReplications);

  PlaceGrowthGroups(grid, Growth());
  grid->addWidget(MapLimitsGroup, 3, 0);
  grid->addWidget(GroupBox6, 3, 1);
  grid->addWidget(RangeQuantileGroup, 0, 2, 4, 1);
  // The empty row 4 takes the spare height, which keeps the groups together at the top.
  grid->setRowStretch(4, 1);
  return page;
}

// The views receive the addresses of grids inside data_ and of the dialog's scratch grids. Those
// grids must therefore stay in place as long as the views exist: refill or resize them, but do not
// replace them by objects elsewhere.
void TBiogeographyOpts::BuildDataPages() {
  MapGrid = new MapGridView(&data_.MapGrid, 48, true, this);
  PageControl1->addTab(MapGrid, QStringLiteral("Area map"));
  SpeciesRichnessGrid = new MapGridView(&data_.SpeciesRichnessGrid, 48, true, this);
  PageControl1->addTab(SpeciesRichnessGrid, QStringLiteral("Species richness"));

  auto* listPage = new QWidget;
  auto* listLayout = new QHBoxLayout(listPage);
  auto* files = new QGroupBox(QStringLiteral("Files"), listPage);
  Memo1 = new QPlainTextEdit(files);
  Memo1->setReadOnly(true);
  Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
  (new QVBoxLayout(files))->addWidget(Memo1);
  auto* cells = new QGroupBox(QStringLiteral("Cells occupied"), listPage);
  SpeciesRangeInfoGrid = new MapGridView(&data_.SpeciesRangeInfoGrid, 110, true, cells);
  (new QVBoxLayout(cells))->addWidget(SpeciesRangeInfoGrid);
  listLayout->addWidget(files);
  listLayout->addWidget(cells, 1);
  PageControl1->addTab(listPage, QStringLiteral("Species file list"));

  // Scratch pages the user never sees, each two grids side by side.
  auto hiddenPair = [this](const char* caption, MapGridView*& left, tessaly::StringGrid& leftGrid,
                           MapGridView*& right, tessaly::StringGrid& rightGrid) {
    // The left and right parameters are references to the member pointers, so the helper sets the
    // members itself. The page is a real tab that is made invisible at once; the first pair is
    // sized by SizeScratchGrids, the second is filled by ImportWorldMapAreaClick.
    auto* page = new QWidget;
    auto* pageLayout = new QHBoxLayout(page);
    left = new MapGridView(&leftGrid, 48, false, page);
    right = new MapGridView(&rightGrid, 48, false, page);
    pageLayout->addWidget(left);
    pageLayout->addWidget(right);
    PageControl1->setTabVisible(PageControl1->addTab(page, QString::fromLatin1(caption)), false);
  };
  hiddenPair("Create species maps", temporaryspeciesgrid, temporarySpecies_, StringGrid1,
             scratchSpecies_);
  hiddenPair("Imported proportional area", ProportionalDataGrid, proportionalData_, NumberedGrid,
             numbered_);

  DebugTab = new QWidget;
  DebugMemo = new QPlainTextEdit(DebugTab);
  DebugMemo->setReadOnly(true);
  (new QVBoxLayout(DebugTab))->addWidget(DebugMemo);
  // The debug tab starts hidden, and ShowDataTexts decides from DebugLinesFound whether it
  // appears.
  PageControl1->setTabVisible(PageControl1->addTab(DebugTab, QStringLiteral("Debug info")), false);
}

// The replication count is passed on as typed, without a check, so this can be called while the
// field holds an unusable number; RunButtonClick does the checking.
tessaly::BiogeographySettings TBiogeographyOpts::Settings() const {
  tessaly::BiogeographySettings s;
  ReadGrowthSettings(Growth(), s);
  s.ReplicationsText = ToLocal(ExpectedReplications->text());
  s.Domain = static_cast<tessaly::MapDomain>(MapLimitsGroup->ItemIndex());
  s.Quantile = static_cast<tessaly::RangeQuantile>(RangeQuantileGroup->ItemIndex());
  return s;
}

void TBiogeographyOpts::ShowSettings(const tessaly::BiogeographySettings& s) {
  ShowGrowthSettings(Growth(), s);
  SetTextIfChanged(ExpectedReplications, s.ReplicationsText);
  MapLimitsGroup->SetItemIndex(static_cast<int>(s.Domain));
  RangeQuantileGroup->SetItemIndex(static_cast<int>(s.Quantile));
}

// OpenMapClick calls this as well, so a map opened while the dialog is up goes through the same
// steps as a fresh show. The texts come after TakeMainGrid because they are read from data_.
void TBiogeographyOpts::FormShow() {
  // Each show picks up the main window's matrix as the area map.
  data_.TakeMainGrid(ws_);
  SizeScratchGrids();
  FileEdit->setText(FromLocal(ws_.CurrentFileName));
  ShowDataTexts();
  SpeciesButton->setFocus();
}

// Accepting and cancelling both pass through here, so the main window is brought back in either
// case, after the dialog itself has closed. The callback may be unset.
void TBiogeographyOpts::done(int result) {
  QDialog::done(result);
  if (ShowMainWindow)
    ShowMainWindow();
}

void TBiogeographyOpts::RunButtonClick() {
  // A count the run would refuse is refused here, where it can be typed again.
  const tessaly::BiogeographySettings typed = Settings();
  if (!IterationsAccepted(typed.IterationsText))
    return;
  BoxMessages messages(this);
  bool refused = false;
  std::int32_t replications = 0;
  // Only the verdict matters here: the parsed number is dropped, and the settings carry the text
  // on. Both counts are checked before anything is stored, so a refusal leaves the session
  // untouched and the dialog open with the field selected.
  if (!tessaly::ReadReplications(typed.ReplicationsText, messages, refused, replications)) {
    SelectRefusedField(ExpectedReplications);
    return;
  }
  // The one moment the dialog's settings reach the session: Cancel leaves them as they were.
  settings_ = typed;
  // The main grid is brought up to date before SizeScratchGrids, which takes its measurements from
  // that grid.
  data_.MainGridUpdate(ws_);
  ws_.RunRequested = true;
  SizeScratchGrids();
  ShowDataTexts();
  // Closing comes last because accept() leads to done(), which calls ShowMainWindow; by then the
  // settings, the main grid and RunRequested are all in place.
  accept();
}

// The reset works on a copy read from the controls, so whatever s.ResetDefaults leaves alone keeps
// its typed value. The session changes only if the user then runs.
void TBiogeographyOpts::ResetDefaultsButtonClick() {
  tessaly::BiogeographySettings s = Settings();
  s.ResetDefaults();
  ShowSettings(s);
  RunButton->setFocus();
}

void TBiogeographyOpts::MainGridUpdate() {
  // A cell still being typed has to be committed first, or the main grid would be updated without
  // it.
  CommitEdits();
  data_.MainGridUpdate(ws_);
  SizeScratchGrids();
}

// AskToSaveMainGrid may veto the load by returning false; when it is unset, the load goes ahead
// without a question.
void TBiogeographyOpts::Button2Click() {
  if (AskToSaveMainGrid && !AskToSaveMainGrid())
    return;
  OpenIntoData(
      [this](const std::filesystem::path& path, tessaly::Messages& messages) {
        using Load = tessaly::BiogeographyData::AreaMapLoad;
        const Load load = data_.LoadAreaMap(path, ws_, messages);
        // BadCounts counts as a load here: the status line and the file name change just as for
        // Loaded. After any other result both keep what they showed.
        if (load == Load::Loaded || load == Load::BadCounts) {
          StatusLine->setText(QStringLiteral("Loaded an ") + AreaMapSizeText(ws_.MainGrid));
          FileEdit->setText(FromLocal(ws_.CurrentFileName)); // the file the report will name
        }
      },
      kMapFileFilter);
}

// Asks for the folder and for confirmation before anything changes, so backing out of either
// question keeps the data and the current folder. Going on makes the species folder the current
// one, which means a bare area map name may no longer resolve; TBiogeography::ResultFolder falls
// back on LoadedMapPath for that case.
void TBiogeographyOpts::CreateFromChosenFolder(bool removeExtraRow) {
  const QString folder = ChooseSpeciesFolder ? ChooseSpeciesFolder() : QString();
  // A cancelled choice keeps the species data the user has: nothing is reset.
  if (folder.isEmpty())
    return;
  if (!ConfirmUnlikelySpecies(this, ToPath(folder), ws_.MainGrid))
    return;
  // The chosen folder is the current one, as the folder chooser always made it.
  QDir::setCurrent(folder);
  BusyCursor busy;
  BoxMessages messages(this);
  // The flag picks the reader: true calls CreateSpeciesRichness, false calls CreateSpeciesMaps.
  // Both return the species count shown in the status line.
  const int species = removeExtraRow
                          ? data_.CreateSpeciesRichness(ToPath(folder), ws_.MainGrid, messages)
                          : data_.CreateSpeciesMaps(ToPath(folder), ws_.MainGrid, messages);
  StatusLine->setText(QStringLiteral("%1 species").arg(species));
  ShowDataTexts();
}

void TBiogeographyOpts::SpeciesButtonClick() {
  CreateFromChosenFolder(true);
  RunButton->setFocus();
}

// Unlike the folder route, this one neither asks about unlikely files nor changes the current
// folder. It uses the CreateSpeciesRichness overload that takes a file source.
void TBiogeographyOpts::SpeciesFileButtonClick() {
  const std::optional<tessaly::SpeciesFileSource> source =
      ChooseSpeciesFile ? ChooseSpeciesFile() : std::nullopt;
  // A cancelled choice keeps the species data the user has.
  if (!source)
    return;
  BusyCursor busy;
  BoxMessages messages(this);
  const int species = data_.CreateSpeciesRichness(*source, ws_.MainGrid, messages);
  StatusLine->setText(QStringLiteral("%1 species").arg(species));
  ShowDataTexts();
  RunButton->setFocus();
}

void TBiogeographyOpts::Createmaps1Click() { CreateFromChosenFolder(false); }
void TBiogeographyOpts::CreatespeciesRichnessClick() { CreateFromChosenFolder(false); }

// The save commands pass the input files along, so that SaveGridAs can tell when the chosen target
// is one of them.
void TBiogeographyOpts::SaveMapClick() {
  SaveGridAs(this, data_.MapGrid, "Map.txt", data_.InputFiles());
}
void TBiogeographyOpts::SaveRichnessClick() {
  SaveGridAs(this, data_.SpeciesRichnessGrid, "speciesRange.txt", data_.InputFiles());
}
void TBiogeographyOpts::SaveRangeClick() {
  SaveGridAs(this, data_.SpeciesRangeInfoGrid, "speciesLimits.txt", data_.InputFiles());
}
void TBiogeographyOpts::saVespeciesrangeinformation1Click() {
  SaveGridAs(this, data_.SpeciesRichnessGrid, "rangeInfo.txt", data_.InputFiles());
}

// The common frame of the file-opening commands: ask for a path, read under a busy cursor, then
// resize the scratch grids and refresh the texts. The reader reports nothing back, so the refresh
// also runs after a failed read and shows whatever data_ then holds. A cancelled choice returns
// before the reader is called.
void TBiogeographyOpts::OpenIntoData(
    const std::function<void(const std::filesystem::path&, tessaly::Messages&)>& read,
    const char* filter) {
  const QString path = AskOpenFile(this, filter);
  if (path.isEmpty())
    return;
  BusyCursor busy;
  BoxMessages messages(this);
  read(ToPath(path), messages);
  SizeScratchGrids();
  ShowDataTexts();
}

void TBiogeographyOpts::OpenRichnessClick() {
  OpenIntoData([this](const std::filesystem::path& path, tessaly::Messages& messages) {
    data_.OpenRichness(path, messages);
  });
}

void TBiogeographyOpts::OpenRangeClick() {
  OpenIntoData([this](const std::filesystem::path& path, tessaly::Messages& messages) {
    data_.OpenRange(path, messages);
  });
}

// OpenMainFile works on the main window's matrix, not on data_; FormShow then takes that matrix
// over as the area map. FormShow runs whatever came of the opening.
void TBiogeographyOpts::OpenMapClick() {
  if (OpenMainFile)
    OpenMainFile();
  FormShow();
}

void TBiogeographyOpts::ClearMapClick() { data_.ClearMap(ws_.MainGrid); }
void TBiogeographyOpts::ClearRangeClick() { data_.ClearRange(); }
void TBiogeographyOpts::ClearRichnessClick() { data_.ClearRichness(ws_.MainGrid); }

// The dialog is created on first use, owned by this one and reused. Its count must be set before
// exec(), because it is told the count before it is shown. SetSpeciesCount runs however the dialog
// closes, so SpeciesCount has to hold the count to use after a cancel too.
void TBiogeographyOpts::Speciescount1Click() {
  if (!addSpecies_)
    addSpecies_ = new TAddSpeciesDialog(this);
  addSpecies_->SpeciesCount = data_.SpeciesCountForDialog();
  addSpecies_->exec();
  data_.SetSpeciesCount(addSpecies_->SpeciesCount);
}

void TBiogeographyOpts::Button1Click() { Speciescount1Click(); }

void TBiogeographyOpts::ImportWorldMapAreaClick() {
  OpenIntoData([this](const std::filesystem::path& path, tessaly::Messages& messages) {
    // A failed import returns here, so the scratch grids keep their previous contents. After a
    // successful one the file is read a second time, for the scratch page.
    if (!data_.ImportWorldMapArea(path, messages))
      return;
    // The scratch page keeps the lines as read and the map's cell numbers, row-major.
    tessaly::ReadMapFile(path, proportionalData_);
    // The size comes from data_.MapGrid after the import, not from the main grid that
    // SizeScratchGrids uses.
    numbered_.Resize(data_.MapGrid.ColCount(), data_.MapGrid.RowCount());
    // Numbering starts at 1 and runs along each row: with 12 columns, the cell at x = 3, y = 2
    // gets 2 * 12 + 3 + 1 = 28.
    for (int y = 0; y < numbered_.RowCount(); ++y)
      for (int x = 0; x < numbered_.ColCount(); ++x)
        numbered_.SetCell(x, y, std::to_string(y * numbered_.ColCount() + x + 1));
  });
}

void TBiogeographyOpts::LoadAreaMapClick() { ImportWorldMapAreaClick(); }

// Both grids copy the main grid's dimensions, so this must be called again after each step that
// may change them.
void TBiogeographyOpts::SizeScratchGrids() {
  temporarySpecies_.Resize(ws_.MainGrid.ColCount(), ws_.MainGrid.RowCount());
  scratchSpecies_.Resize(ws_.MainGrid.ColCount(), ws_.MainGrid.RowCount());
}

void TBiogeographyOpts::ShowDataTexts() {
  setWindowTitle(Caption(data_));
  Memo1->setPlainText(JoinLines(data_.FileList));
  DebugMemo->setPlainText(JoinLines(data_.DebugLines));
  // The tab is found through its page widget rather than a stored index, so adding or moving tabs
  // does not break this line.
  PageControl1->setTabVisible(PageControl1->indexOf(DebugTab), data_.DebugLinesFound);
}

} // namespace tessaly::gui
