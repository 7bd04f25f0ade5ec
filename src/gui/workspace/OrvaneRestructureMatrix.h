#pragma once
// The resize dialog: asks for new data row and column counts, and in its display form tells
// the file name and the matrix size.
#include "core/workspace/MatrixEditing.h"

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace tessaly::gui {

class TOrvaneRedoMatrix : public QDialog {
  Q_OBJECT
public:
  explicit TOrvaneRedoMatrix(QWidget* parent = nullptr);

  QLineEdit* FileNameEdit;
  QLineEdit* Edit1; // data rows
  QLineEdit* Edit2; // data columns
  QPushButton* OKButton;
  QPushButton* CancelButton;

  // Old and new counts of data rows and columns (titles not counted).
  tessaly::ResizeCounts Counts;

  // The editable form of Resize matrix, counts from the grid.
  void PrepareResize(const QString& fileName, int dataRows, int dataCols);
  // The read-only form of About file.
  void PrepareAbout(const QString& fileName, int dataRows, int dataCols);

  void OKButtonClick();

private:
  void Prepare(const QString& fileName, int dataRows, int dataCols, bool editable);
  bool editable_ = true;
};

} // namespace tessaly::gui
