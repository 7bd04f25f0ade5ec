/*
 * Builds the whole About box in its constructor, stacked in one column, so that showing it needs
 * no further setup. The widgets belong to the dialog through Qt's parent links and go when it
 * goes.
 */
#include "gui/convert/WendleAbout.h"

#include "gui/toolkit/JpegImage.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

namespace tessaly::gui {

TWendleAbout::TWendleAbout(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Version 1.16"));
  setModal(true);
  auto* layout = new QVBoxLayout(this);

  ProgramName = new QLabel(QStringLiteral("Wendle"), this);
  QFont font = ProgramName->font();
  font.setPointSize(28);
  font.setBold(true);
  font.setItalic(true);
  ProgramName->setFont(font);
  ProgramName->setAlignment(Qt::AlignCenter);
  layout->addWidget(ProgramName);

  Description = new QLabel(QStringLiteral(" Tessaly data conversion utilities "), this);
  Description->setAlignment(Qt::AlignCenter);
  layout->addWidget(Description);

  Picture = new QLabel(this);
  Picture->setAlignment(Qt::AlignCenter);
  const QImage image = LoadJpeg(QString::fromLatin1(kPicturePath));
  // A null image means nothing could be loaded. A hidden label takes no room in the layout, so the
  // box closes up without a gap.
  if (image.isNull())
    Picture->hide();
  else
    Picture->setPixmap(QPixmap::fromImage(image));
  layout->addWidget(Picture);

  VersionDate = new QLabel(QStringLiteral("010207"), this);
  VersionDate->setAlignment(Qt::AlignCenter);
  layout->addWidget(VersionDate);

  auto* buttons = new QDialogButtonBox(this);
  QPushButton* ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
  ok->setDefault(true);
  // The button box emits accepted when a button of AcceptRole is clicked, and accept() then ends a
  // box opened with exec().
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  layout->addWidget(buttons);
}

} // namespace tessaly::gui
