/*
 * Builds one fixed-size dialog that serves two forms, an editable one for new row and column
 * counts and a read-only one that displays them. PrepareResize or PrepareAbout is called before
 * showing it; both go through Prepare, which fills the fields and Counts and sets the mode. OK
 * acts on that mode, handing the typed text to ReadResizeEntries together with Counts in the
 * editable form only.
 */
#include "gui/workspace/OrvaneRestructureMatrix.h"

#include "gui/toolkit/UserDialogs.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <exception>

namespace tessaly::gui {

TOrvaneRedoMatrix::TOrvaneRedoMatrix(QWidget* parent) : QDialog(parent) {
  setFixedSize(280, 176);
  FileNameEdit = new QLineEdit(this);
  FileNameEdit->setReadOnly(true);
  Edit1 = new QLineEdit("5", this);
  Edit2 = new QLineEdit("5", this);
  OKButton = new QPushButton("&OK", this);
  OKButton->setDefault(true);
  CancelButton = new QPushButton("&Cancel", this);

  auto* layout = new QGridLayout(this);
  layout->addWidget(new QLabel("File:", this), 0, 0);
  layout->addWidget(FileNameEdit, 0, 1);
  auto* rowsLabel = new QLabel("Number of Rows:", this);
  rowsLabel->setBuddy(Edit1);
  layout->addWidget(rowsLabel, 1, 0);
  layout->addWidget(Edit1, 1, 1);
  auto* colsLabel = new QLabel("Number of Columns&", this);
  // QLabel turns an ampersand into a mnemonic only when it has a buddy; this label has none, so
  // the character is displayed.
  colsLabel->setTextFormat(Qt::PlainText);
  layout->addWidget(colsLabel, 2, 0);
  layout->addWidget(Edit2, 2, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(OKButton);
  buttons->addWidget(CancelButton);
  layout->addLayout(buttons, 3, 0, 1, 2);

  connect(OKButton, &QPushButton::clicked, this, &TOrvaneRedoMatrix::OKButtonClick);
  connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

void TOrvaneRedoMatrix::Prepare(const QString& fileName, int dataRows, int dataCols,
                                bool editable) {
  editable_ = editable;
  FileNameEdit->setText(fileName);
  // The old and new pairs start out equal, so 8 rows by 3 columns gives {8, 3, 8, 3}, which stands
  // for no change of size.
  Counts = {dataRows, dataCols, dataRows, dataCols};
  Edit1->setText(QString::number(dataRows));
  Edit2->setText(QString::number(dataCols));
  Edit1->setReadOnly(!editable);
  Edit2->setReadOnly(!editable);
  // The display form has nothing to cancel, so OK is its one button.
  CancelButton->setVisible(editable);
}

void TOrvaneRedoMatrix::PrepareResize(const QString& fileName, int dataRows, int dataCols) {
  setWindowTitle("Resize Matrix");
  Prepare(fileName, dataRows, dataCols, true);
}

void TOrvaneRedoMatrix::PrepareAbout(const QString& fileName, int dataRows, int dataCols) {
  setWindowTitle("About " + fileName);
  Prepare(fileName, dataRows, dataCols, false);
}

void TOrvaneRedoMatrix::OKButtonClick() {
  if (editable_) {
    try {
      BoxMessages messages(this);
      tessaly::ReadResizeEntries(Edit1->text().toStdString(), Edit2->text().toStdString(), Counts,
                                 messages);
    } catch (const std::exception&) {
      Dialogs().Message(this, "Settings Error");
    }
  }
  accept();
}

} // namespace tessaly::gui
