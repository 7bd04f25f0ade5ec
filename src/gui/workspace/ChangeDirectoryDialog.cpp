/*
 * A modal folder browser showing the subfolders and text files of one folder. RunModal starts at
 * the process's current folder; a pick in the folder list or drive box goes through ChooseFolder,
 * which moves the process's current folder at once, stores it in folder_ and calls Fill to show
 * it. OK only closes the dialog.
 */
#include "gui/workspace/ChangeDirectoryDialog.h"
#include "gui/toolkit/LocalText.h"

#include "core/toolkit/DataMatrixFile.h"

#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include <algorithm>

namespace tessaly::gui {

TChangeDirectory::TChangeDirectory(QWidget* parent) : QDialog(parent) {
  setWindowTitle("Orvane -- Change Directory");
  resize(460, 340);
  DriveComboBox = new QComboBox(this);
  for (const QFileInfo& root : QDir::drives())
    DriveComboBox->addItem(QDir::toNativeSeparators(root.absoluteFilePath()));
  DirectoryLabel = new QLabel(this);
  DirectoryLabel->setWordWrap(true);
  DirectoryListBox = new QListWidget(this);
  FileListBox = new QListWidget(this);
  FileListBox->setSelectionMode(QAbstractItemView::NoSelection);
  OKButton = new QPushButton("&OK", this);
  OKButton->setDefault(true);

  auto* layout = new QGridLayout(this);
  layout->addWidget(DirectoryLabel, 0, 0, 1, 2);
  layout->addWidget(DirectoryListBox, 1, 0);
  layout->addWidget(FileListBox, 1, 1);
  layout->addWidget(DriveComboBox, 2, 0);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(OKButton);
  layout->addLayout(buttons, 2, 1);

  connect(OKButton, &QPushButton::clicked, this, &TChangeDirectory::OKButtonClick);
  connect(DirectoryListBox, &QListWidget::itemActivated, this,
          &TChangeDirectory::DirectoryActivated);
  // activated fires only on the user's choice, so Fill can set the index without coming back here.
  connect(DriveComboBox, &QComboBox::activated, this, [this](int index) {
    ChooseFolder(QDir::fromNativeSeparators(DriveComboBox->itemText(index)));
  });
}

void TChangeDirectory::OKButtonClick() {
  // The caller takes the chosen folder: the main window lists it as the batch folder, the
  // biogeography options read it as the species folder. One never replaces the other.
  accept();
}

bool TChangeDirectory::RunModal() {
  folder_ = QDir::currentPath();
  Fill();
  return exec() == QDialog::Accepted;
}

QStringList TChangeDirectory::Files() const {
  QStringList files;
  for (int i = 0; i < FileListBox->count(); ++i)
    files << FileListBox->item(i)->text();
  return files;
}

bool TChangeDirectory::ChooseFolder(const QString& folder) {
  // A relative pick is resolved against folder_: ".." in /data/maps gives /data/maps/.., which
  // reads back below as /data. An absolute drive path passes unchanged.
  const QString absolute = QDir(folder_).absoluteFilePath(folder);
  // A folder that cannot be entered leaves folder_ and the lists as they were.
  if (!QDir::setCurrent(absolute))
    return false;
  folder_ = QDir::currentPath();
  Fill();
  return true;
}

// ChooseFolder refills the list, which deletes item; text() hands over a copy, and item must not
// be used after the call.
void TChangeDirectory::DirectoryActivated(QListWidgetItem* item) {
  if (item)
    ChooseFolder(item->text());
}

void TChangeDirectory::Fill() {
  DirectoryLabel->setText(QDir::toNativeSeparators(folder_));
  DirectoryListBox->clear();
  QDir dir(folder_);
  if (!dir.isRoot())
    DirectoryListBox->addItem("..");
  QStringList folders = dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
  std::sort(folders.begin(), folders.end(), [](const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) < 0;
  });
  DirectoryListBox->addItems(folders);
  FileListBox->clear();
  for (const std::string& name : tessaly::ListTxtFiles(ToLocal(folder_), /*regularFilesOnly=*/true))
    FileListBox->addItem(FromLocal(name));
  // findText gives -1 when the root is not among the listed drives; the box then keeps its
  // previous choice.
  const int drive = DriveComboBox->findText(QDir::toNativeSeparators(QDir(folder_).rootPath()));
  if (drive >= 0)
    DriveComboBox->setCurrentIndex(drive);
}

} // namespace tessaly::gui
