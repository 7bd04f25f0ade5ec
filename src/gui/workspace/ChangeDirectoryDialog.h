#pragma once
// The change-directory dialog: a folder chooser that lists the chosen folder's ".txt" files.
// Choosing a folder makes it the current directory; OK accepts it. What the folder is for is
// the caller's: the main window's batch folder, or the biogeography options' species folder.
#include <QDialog>
#include <QStringList>

class QComboBox;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;

namespace tessaly::gui {

class TChangeDirectory : public QDialog {
  Q_OBJECT
public:
  explicit TChangeDirectory(QWidget* parent = nullptr);

  QComboBox* DriveComboBox;      // the filesystem roots
  QLabel* DirectoryLabel;        // the folder now chosen
  QListWidget* DirectoryListBox; // ".." and the subfolders
  QListWidget* FileListBox;      // the folder's ".txt" files
  QPushButton* OKButton;

  // Shows the dialog modally, starting at the current directory. True when OK was pressed.
  bool RunModal();
  // The folder chosen (the current directory) and its ".txt" files in list order.
  QString Folder() const { return folder_; }
  QStringList Files() const;

  void OKButtonClick();

  // Makes `folder` current and lists it; false (nothing changed) when it cannot be entered.
  bool ChooseFolder(const QString& folder);

private:
  void Fill();
  void DirectoryActivated(QListWidgetItem* item);

  QString folder_;
};

} // namespace tessaly::gui
