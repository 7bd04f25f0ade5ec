/*
 * Two small dialogs: one shows the program's name, picture and build label, the other edits a list
 * of abundance levels as lines of text. The levels live in the text box itself between showings,
 * so the showing notes the text first, OK checks the lines before closing, and Cancel puts the
 * noted text back.
 */
#include "gui/workspace/OrvaneAbout.h"
#include "gui/toolkit/LocalText.h"

#include "core/workspace/MatrixEditing.h"
#include "core/workspace/WorkspaceCommands.h"
#include "gui/toolkit/JpegImage.h"
#include "gui/toolkit/UserDialogs.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tessaly::gui {

TTessalyAbout::TTessalyAbout(const QString& picturePath, QWidget* parent) : QDialog(parent) {
  setWindowTitle("Version 1.00");
  ProductName = new QLabel("Tessaly", this);
  QFont big = font();
  big.setPointSize(28);
  big.setBold(true);
  big.setItalic(true);
  ProductName->setFont(big);
  ProductName->setAlignment(Qt::AlignCenter);
  ProgramIcon = new QLabel(this);
  ProgramIcon->setAlignment(Qt::AlignCenter);
  const QImage picture = LoadJpeg(picturePath);
  if (!picture.isNull())
    ProgramIcon->setPixmap(QPixmap::fromImage(picture));
  // An empty label would still take its place in the layout, so it is hidden when the picture did
  // not load.
  ProgramIcon->setVisible(!picture.isNull());
  Version = new QLabel("010207", this);
  Version->setAlignment(Qt::AlignCenter);
  OKButton = new QPushButton("OK", this);
  OKButton->setDefault(true);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(ProductName);
  layout->addWidget(ProgramIcon);
  layout->addWidget(Version);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(OKButton);
  buttons->addStretch();
  layout->addLayout(buttons);
  // Holds the dialog at the size its contents ask for, with or without the picture.
  layout->setSizeConstraint(QLayout::SetFixedSize);
  connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);
}

TAbundanceLevelsOpts::TAbundanceLevelsOpts(QWidget* parent) : QDialog(parent) {
  setWindowTitle("Abundance Levels");
  LevelsMemo = new QPlainTextEdit("10\n20", this);
  OKButton = new QPushButton("&OK", this);
  CancelButton = new QPushButton("&Cancel", this);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(LevelsMemo);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(OKButton);
  buttons->addWidget(CancelButton);
  layout->addLayout(buttons);
  OKButton->setDefault(true);
  connect(OKButton, &QPushButton::clicked, this, &TAbundanceLevelsOpts::OKButtonClick);
  connect(CancelButton, &QPushButton::clicked, this, &TAbundanceLevelsOpts::CancelButtonClick);
}

// Runs before the dialog appears, so the text kept here is what the user found on opening it.
void TAbundanceLevelsOpts::showEvent(QShowEvent* event) {
  shownText_ = LevelsMemo->toPlainText();
  QDialog::showEvent(event);
}

void TAbundanceLevelsOpts::OKButtonClick() {
  const int bad =
      tessaly::FirstBadAbundanceLine(tessaly::TextLines(ToLocal(LevelsMemo->toPlainText())));
  // A positive result is the number of the line to complain about; the dialog then stays open with
  // the text as typed.
  if (bad > 0) {
    Dialogs().Message(this, QString::fromStdString(tessaly::AbundanceLevelMessage(bad)));
    return;
  }
  accept();
}

void TAbundanceLevelsOpts::CancelButtonClick() {
  LevelsMemo->setPlainText(shownText_);
  reject();
}

} // namespace tessaly::gui
