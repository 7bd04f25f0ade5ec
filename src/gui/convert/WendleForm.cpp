/*
 * Builds the conversion window and turns its menu commands into calls on one shared conversion
 * session. An opened matrix or map lands in the session's grids, which the three table pages show
 * through models. A grid conversion copies the two output fields into the session settings and
 * runs on that session, and saving then writes the output grid to a file. The world-map command
 * bypasses the grids: it reads a file, splits it into species files and shows the records on the
 * text page. Saves, successful conversions and splits report on the status line.
 */
#include "gui/convert/WendleForm.h"

#include "gui/toolkit/BusyCursor.h"

#include "core/convert/WorldMapFile.h"
#include "core/toolkit/DataMatrixFile.h"
#include "core/toolkit/NumberText.h"
#include "gui/convert/WendleAbout.h"
#include "gui/toolkit/ElidedLabel.h"
#include "gui/toolkit/FileDialogs.h"
#include "gui/toolkit/LocalText.h"
#include "gui/toolkit/StringGridModel.h"
#include "gui/toolkit/StringGridView.h"
#include "gui/toolkit/UserDialogs.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include <exception>

namespace tessaly::gui {

namespace {

// Callers take an empty result as no choice and return without reading anything. The title is
// converted as Latin-1, so it must hold only characters of that set.
QString AskOpen(QWidget* parent, const char* title) {
  FileDialogRequest request;
  request.title = QString::fromLatin1(title);
  request.filter = QString::fromLatin1(kTextFileFilter);
  return Dialogs().OpenFile(parent, request);
}

// The view does not take ownership of the model, which must live as long as the view uses it.
QTableView* MakeGridView(QWidget* parent, StringGridModel* model) {
  auto* view = new QTableView(parent);
  view->setModel(model);
  view->horizontalHeader()->setDefaultSectionSize(64);
  return view;
}

// The edit is made without a parent; adding the row to a form that already sits on a group box
// gives it one, and the box then deletes it.
QLineEdit* AddField(QFormLayout* form, const char* label, const char* start, bool readOnly) {
  auto* edit = new QLineEdit(QString::fromLatin1(start));
  edit->setReadOnly(readOnly);
  form->addRow(QString::fromLatin1(label), edit);
  return edit;
}

} // namespace

// The session is held by reference and grids_ refers to a part of it, so the session must outlive
// this window.
TWendleForm::TWendleForm(tessaly::ConversionSession& session, QWidget* parent)
    : QDialog(parent), session_(session), grids_(session.grids) {
  setWindowTitle(QStringLiteral("Wendle... 'Tessaly file conversion tools'"));
  resize(565, 638);

  auto* layout = new QVBoxLayout(this);
  MainMenu1 = new QMenuBar(this);
  layout->setMenuBar(MainMenu1);
  PageControl1 = new QTabWidget(this);
  layout->addWidget(PageControl1);

  // The page starts without a parent, and addTab hands it to the tab widget.
  auto* preferences = new QWidget;
  auto* preferencesLayout = new QVBoxLayout(preferences);
  auto* outputGroup = new QGroupBox(QStringLiteral("&Output matrix "));
  auto* outputForm = new QFormLayout(outputGroup);
  // 7 and 5 are only starting texts. RunConversion reads both fields afresh each time, so an edit
  // counts from the next conversion on.
  RowNumber = AddField(outputForm, "Number of rows", "7", false);
  ColumnNumber = AddField(outputForm, "Number of columns", "5", false);
  auto* inputGroup = new QGroupBox(QStringLiteral("Input matrix (read only) "));
  auto* inputForm = new QFormLayout(inputGroup);
  // 10 and 3 stand here until ShowInputCounts replaces them with the real size of the input grid.
  RowCountInputGrid = AddField(inputForm, "Number of rows", "10", true);
  ColumnCountInputGrid = AddField(inputForm, "Number of columns", "3", true);
  preferencesLayout->addWidget(outputGroup);
  preferencesLayout->addWidget(inputGroup);
  preferencesLayout->addStretch();
  PageControl1->addTab(preferences, QStringLiteral("Perferences"));

  // This changes the session's own grid, not a copy, and is set before a model or view is attached
  // to it.
  grids_.InGrid.FixedRows = 1;
  inModel_ = new StringGridModel(&grids_.InGrid, this);
  outModel_ = new StringGridModel(&grids_.OutGrid, this);
  mapModel_ = new StringGridModel(&grids_.MapGrid, this);
  InGrid = MakeGridView(this, inModel_);
  OutGrid = MakeGridView(this, outModel_);
  MapGrid = MakeGridView(this, mapModel_);
  PageControl1->addTab(InGrid, QStringLiteral("Input Matrix"));
  PageControl1->addTab(OutGrid, QStringLiteral("Output Matrix"));
  PageControl1->addTab(MapGrid, QStringLiteral("Map File"));
  Memo1 = new QPlainTextEdit(this);
  // Each row of a species record stays on one line, however long, so its columns can be compared.
  Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
  PageControl1->addTab(Memo1, QStringLiteral("Text"));
  StatusLine = new ElidedLabel(this);
  StatusLine->setFrameShape(QFrame::StyledPanel);
  layout->addWidget(StatusLine);

  // Needs MainMenu1, which was created above.
  BuildMenus();
}

// The character after each ampersand picks the command while its menu is open, so a new command
// needs one its menu does not use yet.
void TWendleForm::BuildMenus() {
  QMenu* file = MainMenu1->addMenu(QStringLiteral("&File"));
  file->addAction(QStringLiteral("&Open input matrix"), this, &TWendleForm::OpenInputMatrixClick);
  file->addAction(QStringLiteral("&Save output matrix"), this, &TWendleForm::SaveOutputMatrixClick);
  file->addAction(QStringLiteral("Open &map file"), this, &TWendleForm::OpenMapFileClick);
  file->addAction(QStringLiteral("&Clear map file"), this, &TWendleForm::ClearMapFileClick);
  file->addSeparator();
  file->addAction(QStringLiteral("&Exit"), this, &TWendleForm::ExitClick);

  QMenu* convert = MainMenu1->addMenu(QStringLiteral("&Convert"));
  convert->addAction(QStringLiteral("&1 two columns -> grid"), this,
                     &TWendleForm::TwoColumnsToGridClick);
  convert->addAction(QStringLiteral("&2 grid -> two columns"), this,
                     &TWendleForm::GridToTwoColumnsClick);
  convert->addSeparator();
  convert->addAction(QStringLiteral("&3 three columns -> grid"), this,
                     &TWendleForm::ThreeColumnsToGridClick);
  convert->addAction(QStringLiteral("&4 grid -> three columns"), this,
                     &TWendleForm::GridToThreeColumnsClick);
  convert->addSeparator();
  convert->addAction(QStringLiteral("&5 World Map file -> Orvane files"), this,
                     &TWendleForm::WorldMapClick);

  QMenu* help = MainMenu1->addMenu(QStringLiteral("&Help"));
  help->addAction(QStringLiteral("Help &Topics"), this, &TWendleForm::HelpTopicsClick);
  help->addAction(QStringLiteral("&About"), this, &TWendleForm::AboutClick);
}

void TWendleForm::showEvent(QShowEvent* event) {
  // Centred over the main window, or on the screen when opened on its own.
  if (!parentWidget()) {
    // Subtracting the window's own centre gives its top left corner. On a free area of 1920 by
    // 1040 at 0,0 the centres are 959,519 and, for a window of 565 by 638, 282,318, so it moves to
    // 677,201.
    if (QScreen* screen = this->screen())
      move(screen->availableGeometry().center() - rect().center());
  }
  QDialog::showEvent(event);
}

void TWendleForm::ShowInputCounts() {
  RowCountInputGrid->setText(QString::number(grids_.InGrid.RowCount()));
  ColumnCountInputGrid->setText(QString::number(grids_.InGrid.ColCount()));
}

void TWendleForm::OpenInputMatrixClick() {
  const QString name = AskOpen(this, "Select an ASCII file to open.");
  if (name.isEmpty())
    return;
  inputFileName_ = name;
  BoxMessages messages(this);
  const ConversionReadResult result = OpenInputMatrix(ToPath(name), grids_, messages);
  // Nothing was loaded in these two cases, so the caption and the counts stay as they were. Any
  // result other than these and Read still refreshes the counts but leaves the caption alone.
  if (result == ConversionReadResult::Missing || result == ConversionReadResult::ReadError)
    return;
  if (result == ConversionReadResult::Read)
    setWindowTitle(QStringLiteral("Wendle : ") + name);
  ShowInputCounts();
}

void TWendleForm::SaveOutputMatrixClick() {
  FileDialogRequest request;
  request.title = QStringLiteral("Select a file name.");
  request.filter = QString::fromLatin1(kTextFileFilter);
  request.proposedName = QStringLiteral("converted.txt");
  const QString chosen = Dialogs().SaveFile(this, request);
  // A cancelled dialog still holds the proposed name, and the caption shows it.
  outputFileName_ = chosen.isEmpty() ? request.proposedName : chosen;
  if (!chosen.isEmpty()) {
    BoxMessages messages(this);
    bool saved = false;
    // An exception becomes a message and leaves saved false, so the status line below reports the
    // failure as it does for a plain false result.
    try {
      saved = SaveGridToFile(grids_.OutGrid, ToPath(chosen), messages);
    } catch (const std::exception&) {
      messages.Show("Error saving file.");
    }
    const QFileInfo file(chosen);
    // Both names go in with a single arg call, so a "%2" inside a file name is not taken for a
    // place to fill.
    ShowStatus(saved ? QStringLiteral("Wrote %1 in %2").arg(file.fileName(), file.absolutePath())
                     : QStringLiteral("Nothing written: %1 could not be saved").arg(chosen));
  }
  setWindowTitle(QStringLiteral("Wendle : ") + outputFileName_);
}

void TWendleForm::ClearMapFileClick() { ClearMapFile(grids_.MapGrid); }

void TWendleForm::OpenMapFileClick() {
  // Clearing happens before the dialog opens, so cancelling it does not bring the earlier map
  // back.
  ClearMapFileClick();
  const QString name = AskOpen(this, "Select an ASCII map file to open.");
  if (name.isEmpty())
    return;
  BoxMessages messages(this);
  ReadMapFile(ToPath(name), grids_, messages);
}

// Goes through reject so that the question is asked in one place.
void TWendleForm::ExitClick() { reject(); }

void TWendleForm::reject() {
  if (!Dialogs().Confirm(this, QStringLiteral("Close Wendle?")))
    return;
  // The base version must be named here: a plain reject() would call this override again and
  // repeat the question.
  QDialog::reject();
}

// The settings must be filled before Run, which receives only the session and the message sink.
// The counts are passed as text, just as typed.
void TWendleForm::RunConversion(tessaly::Conversion conversion) {
  tessaly::ConversionSettings& s = session_.settings;
  s.conversion = conversion;
  s.rowsText = ToLocal(RowNumber->text());
  s.colsText = ToLocal(ColumnNumber->text());
  BoxMessages messages(this);
  // When Run returns false the status line keeps its earlier text. The size reported on success is
  // that of the output grid itself, not of the two fields.
  if (tessaly::Run(session_, messages))
    ShowStatus(QStringLiteral("Output matrix of %1, not yet written to a file (File, Save "
                              "output matrix)")
                   .arg(CellCount(grids_.OutGrid.RowCount(), grids_.OutGrid.ColCount())));
}

void TWendleForm::ShowStatus(const QString& text) { StatusLine->SetFullText(text); }

void TWendleForm::TwoColumnsToGridClick() { RunConversion(tessaly::Conversion::TwoColumnsToGrid); }

void TWendleForm::ThreeColumnsToGridClick() {
  RunConversion(tessaly::Conversion::ThreeColumnsToGrid);
}

void TWendleForm::GridToTwoColumnsClick() { RunConversion(tessaly::Conversion::GridToTwoColumns); }

void TWendleForm::GridToThreeColumnsClick() {
  RunConversion(tessaly::Conversion::GridToThreeColumns);
}

void TWendleForm::WorldMapClick() {
  const QString name = AskOpen(this, "Select an ASCII file to open.");
  if (name.isEmpty())
    return;
  worldMapFileName_ = name;
  BoxMessages messages(this);
  std::string bytes, error;
  // The whole file is read into memory before the split starts, so a failed read ends here with no
  // species file written.
  const FileReadStatus status = ReadFileBytes(ToPath(name), bytes, &error);
  if (status != FileReadStatus::Ok) {
    messages.Show(ReadFailureMessage(status, error));
    return;
  }
  // The species files go next to the world-map file: the folder the open dialog chose.
  const std::filesystem::path folder = ToPath(QFileInfo(name).absolutePath());
  BusyCursor busy;
  // The callback shows each reported record as the split goes on. While it lets events through,
  // user input is held back, so no menu command can start a second conversion in the middle of
  // this one.
  const auto files =
      SplitWorldMap(bytes, folder,
                    [this](const WorldMapRecord& record, const std::string& file) {
                      // Each call overwrites the name, the caption and the text page, so after the
                      // split they show the last record reported.
                      outputFileName_ = FromLocal(file);
                      setWindowTitle(QStringLiteral("Wendle... ") + outputFileName_);
                      QStringList lines;
                      for (const std::string& row : record.Rows)
                        lines << FromLocal(row);
                      Memo1->setPlainText(lines.join('\n'));
                      // Let the caption and the rows show while many species are written.
                      QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
                    },
                    {ToPath(name)});
  // A record named like the world-map file itself is not written over it.
  QStringList written;
  int failed = 0;
  // IsInput is tested first, so a file skipped for that reason gets its own message and counts
  // neither as written nor as failed.
  for (const SpeciesFile& file : files) {
    if (file.IsInput)
      messages.Show(file.FileName + " is an input of this conversion: not replaced.");
    else if (file.Written)
      written << FromLocal(file.FileName);
    else
      ++failed;
  }
  written.removeDuplicates(); // a name two records share is one file
  const QString where = FromLocal(folder.string());
  QString wrote;
  // The count is of distinct names: with a, b, a and c written, the list shrinks to a, b, c and
  // the line reads "Wrote 3 species files (a ... c)" and the folder. Front and back are the first
  // and last in order of writing, not of the alphabet.
  if (written.isEmpty())
    wrote = QStringLiteral("Wrote no species file in %1").arg(where);
  else if (written.size() == 1)
    wrote = QStringLiteral("Wrote %1 in %2").arg(written[0], where);
  else
    wrote = QStringLiteral("Wrote %1 species files (%2 ... %3) in %4")
                .arg(QString::number(written.size()), written.front(), written.back(), where);
  // Added to whichever text was chosen above, so with nothing written and two failures both facts
  // appear.
  if (failed > 0)
    wrote += QStringLiteral("; %1 could not be written").arg(failed);
  ShowStatus(wrote);
}

void TWendleForm::HelpTopicsClick() {
  // Calling an empty std::function throws, so without a handler the command does nothing.
  if (Help)
    Help();
}

void TWendleForm::AboutClick() {
  // A box made here is a child of this window and is reused at later calls. One given through
  // SetAbout is kept as a plain pointer, so it must still exist when the command runs.
  if (!about_)
    about_ = new TWendleAbout(this);
  about_->exec();
}

} // namespace tessaly::gui
