#pragma once
// The progress window of a batch analysed by several processes at a time: how many files
// are done of the batch, which files are being analysed now, and the Abort button that
// stops every run at once.
#include "gui/toolkit/ProgressSims.h"

namespace tessaly::gui {

class TParallelProgress : public QDialog {
  Q_OBJECT
public:
  explicit TParallelProgress(QWidget* parent = nullptr);

  QLabel* ModelLabel;
  QLabel* FilesLabel;   // "2 of 4 done"
  QLabel* RunningLabel; // the files being analysed, one a line
  QProgressBar* ProgressBar1;
  QPushButton* InterruptButton;
  QCheckBox* SoundCheck;

  // How closing sounds; the system beep unless a test counts them.
  std::function<void()> Beep;

  // Shows the window for a batch of `total` files analysed by `runs` processes at a time.
  void Start(const QString& modelName, int total, int runs);
  // Files done so far and the names of the files being analysed.
  void ShowState(int done, const QStringList& running);

signals:
  void AbortRequested();

protected:
  void closeEvent(QCloseEvent* event) override;

private:
  int total_ = 0;
};

} // namespace tessaly::gui
