#pragma once
// The species-count dialog: edits how many rows the biogeography species list has. It is
// told the count before it is shown and holds the count to use when it closes.
#include <QDialog>

#include <cstdint>

class QLabel;
class QLineEdit;
class QPushButton;

namespace tessaly::gui {

class TAddSpeciesDialog : public QDialog {
  Q_OBJECT
public:
  explicit TAddSpeciesDialog(QWidget* parent = nullptr);

  QLabel* Label1;
  QLineEdit* Edit1;
  QPushButton* OKButton;
  QPushButton* CancelButton;

  // The species count: the list's rows minus one when shown, the accepted count after "&OK".
  std::int32_t SpeciesCount = 0;

  void OKButtonClick();
  void CancelButtonClick();

protected:
  void showEvent(QShowEvent* event) override;
};

} // namespace tessaly::gui
