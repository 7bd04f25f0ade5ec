/*
 * Shows how far a batch of parallel runs has come and lets the user abort it. Start sets the
 * batch's size and opens the window, and ShowState then refreshes the counts and file names. The
 * window stops nothing itself: Abort closes it and emits a signal for its owner to act on.
 */
#include "gui/toolkit/ParallelProgress.h"
#include "gui/toolkit/ProgressSims.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

namespace tessaly::gui {

TParallelProgress::TParallelProgress(QWidget* parent) : QDialog(parent) {
  const ProgressWindowParts parts = SetUpProgressWindow(*this);
  setMinimumWidth(360);
  Beep = [] { QApplication::beep(); };

  ModelLabel = new QLabel(this);
  FilesLabel = new QLabel(this);
  RunningLabel = new QLabel(this);
  RunningLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
  RunningLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  ProgressBar1 = parts.bar;
  InterruptButton = parts.interrupt;
  SoundCheck = parts.sound;

  LayOutProgressWindow(
      *this, parts,
      {{"Model:", ModelLabel}, {"Files:", FilesLabel}, {"Running:", RunningLabel, true}});
  connect(InterruptButton, &QPushButton::clicked, this, [this] {
    close();
    emit AbortRequested();
  });
}

void TParallelProgress::Start(const QString& modelName, int total, int runs) {
  total_ = total;
  ModelLabel->setText(QString("%1, %2 runs at a time").arg(modelName).arg(runs));
  // A maximum of 0 would turn the bar into a busy indicator, so an empty batch gets 1.
  ProgressBar1->setMaximum(std::max(total, 1));
  ShowState(0, {});
  show();
  raise();
}

void TParallelProgress::ShowState(int done, const QStringList& running) {
  FilesLabel->setText(QString("%1 of %2 done").arg(done).arg(total_));
  RunningLabel->setText(running.join('\n'));
  // QProgressBar ignores values beyond its maximum, so a larger count is clamped to fill the bar.
  ProgressBar1->setValue(std::min(done, ProgressBar1->maximum()));
}

void TParallelProgress::closeEvent(QCloseEvent* event) {
  // Comes before the base handler, which hides the dialog; a hidden window doesn't beep.
  BeepOnClose(*this, *SoundCheck, Beep);
  QDialog::closeEvent(event);
}

} // namespace tessaly::gui
