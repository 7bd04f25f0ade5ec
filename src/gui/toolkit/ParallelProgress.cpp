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

  auto* layout = new QGridLayout(this);
  layout->addWidget(new QLabel("Model:", this), 0, 0);
  layout->addWidget(ModelLabel, 0, 1);
  layout->addWidget(new QLabel("Files:", this), 1, 0);
  layout->addWidget(FilesLabel, 1, 1);
  layout->addWidget(new QLabel("Running:", this), 2, 0, Qt::AlignTop);
  layout->addWidget(RunningLabel, 2, 1);
  layout->addWidget(new QLabel("Progress", this), 3, 0);
  layout->addWidget(ProgressBar1, 3, 1);
  layout->addWidget(InterruptButton, 4, 0, 1, 2);
  layout->addWidget(SoundCheck, 5, 0, 1, 2);
  layout->setColumnStretch(1, 1);
  connect(InterruptButton, &QPushButton::clicked, this, [this] {
    close();
    emit AbortRequested();
  });
}

void TParallelProgress::Start(const QString& modelName, int total, int runs) {
  total_ = total;
  ModelLabel->setText(QString("%1, %2 runs at a time").arg(modelName).arg(runs));
  ProgressBar1->setMaximum(std::max(total, 1));
  ShowState(0, {});
  show();
  raise();
}

void TParallelProgress::ShowState(int done, const QStringList& running) {
  FilesLabel->setText(QString("%1 of %2 done").arg(done).arg(total_));
  RunningLabel->setText(running.join('\n'));
  ProgressBar1->setValue(std::min(done, ProgressBar1->maximum()));
}

void TParallelProgress::closeEvent(QCloseEvent* event) {
  BeepOnClose(*this, *SoundCheck, Beep);
  QDialog::closeEvent(event);
}

} // namespace tessaly::gui
