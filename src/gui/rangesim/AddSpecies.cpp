/*
 * Passes a species count through a text field: the caller sets SpeciesCount, runs the dialog and
 * reads the same field back, which OK replaces with the parsed text and Cancel leaves alone.
 */
#include "gui/rangesim/AddSpecies.h"
#include "gui/toolkit/LocalText.h"

#include "core/rangesim/BiogeographyData.h"
#include "gui/toolkit/UserDialogs.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <exception>

namespace tessaly::gui {

TAddSpeciesDialog::TAddSpeciesDialog(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Orvane -- Edit species number"));
  Label1 = new QLabel(QStringLiteral("Number of Species:"), this);
  Edit1 = new QLineEdit(this);
  Label1->setBuddy(Edit1);
  OKButton = new QPushButton(QStringLiteral("&OK"), this);
  CancelButton = new QPushButton(QStringLiteral("&Cancel"), this);
  OKButton->setDefault(true);

  auto* layout = new QVBoxLayout(this);
  auto* field = new QHBoxLayout;
  field->addWidget(Label1);
  field->addWidget(Edit1);
  layout->addLayout(field);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(OKButton);
  buttons->addWidget(CancelButton);
  layout->addLayout(buttons);

  connect(OKButton, &QPushButton::clicked, this, &TAddSpeciesDialog::OKButtonClick);
  connect(CancelButton, &QPushButton::clicked, this, &TAddSpeciesDialog::CancelButtonClick);
}

void TAddSpeciesDialog::showEvent(QShowEvent* event) {
  setWindowTitle(QStringLiteral("Edit species number"));
  // Reloaded at every show, so text abandoned in an earlier show is gone and the caller must set
  // SpeciesCount before showing the dialog.
  Edit1->setText(QString::number(SpeciesCount));
  Edit1->selectAll();
  Edit1->setFocus();
  QDialog::showEvent(event);
}

void TAddSpeciesDialog::OKButtonClick() {
  try {
    BoxMessages messages(this);
    // When the parser throws, the assignment does not happen: SpeciesCount keeps its earlier
    // value, and the dialog still closes after the message.
    SpeciesCount = tessaly::SpeciesCountFromText(ToLocal(Edit1->text()), SpeciesCount, messages);
  } catch (const std::exception&) {
    Dialogs().Message(this, QStringLiteral("Settings Error"));
  }
  accept();
}

// SpeciesCount is not touched here, so a caller may use it without looking at the dialog's result.
void TAddSpeciesDialog::CancelButtonClick() { reject(); }

} // namespace tessaly::gui
