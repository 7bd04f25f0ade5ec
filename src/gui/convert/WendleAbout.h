#pragma once
// The About box of the conversion utility, with its own picture.
#include <QDialog>

class QLabel;

namespace tessaly::gui {

class TWendleAbout : public QDialog {
  Q_OBJECT
public:
  // The picture shipped with the program; a missing or unreadable one leaves the box without.
  static constexpr const char* kPicturePath = ":/pictures/wendle_about.jpg";

  explicit TWendleAbout(QWidget* parent = nullptr);

  QLabel* ProgramName = nullptr;
  QLabel* Description = nullptr;
  QLabel* Picture = nullptr;
  QLabel* VersionDate = nullptr;
};

} // namespace tessaly::gui
