#pragma once
// The About box of the program, and the abundance levels dialog that start-up creates.
#include <QDialog>
#include <QString>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace tessaly::gui {

class TTessalyAbout : public QDialog {
  Q_OBJECT
public:
  // `picturePath` is a JPEG file or resource; a missing or corrupt picture leaves it out.
  explicit TTessalyAbout(const QString& picturePath = ":/pictures/tessaly_about.jpg",
                         QWidget* parent = nullptr);

  QLabel* ProductName;
  QLabel* ProgramIcon; // the picture
  QLabel* Version;     // the build label
  QPushButton* OKButton;
};

class TAbundanceLevelsOpts : public QDialog {
  Q_OBJECT
public:
  explicit TAbundanceLevelsOpts(QWidget* parent = nullptr);

  QPlainTextEdit* LevelsMemo;
  QPushButton* OKButton;
  QPushButton* CancelButton;

  void OKButtonClick();
  void CancelButtonClick();

protected:
  void showEvent(QShowEvent* event) override;

private:
  QString shownText_;
};

} // namespace tessaly::gui
