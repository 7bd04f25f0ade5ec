#include "gui/toolkit/ParallelProgress.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

namespace tessaly::gui {

TParallelProgress::TParallelProgress(QWidget* parent) : QDialog(parent) {
  setWindowTitle("Orvane -- simulating...");
  QFont bold = font();
  bold.setBold(true);
  bold.setPixelSize(13);
  setFont(bold);
  setMinimumWidth(360);
  Beep = [] { QApplication::beep(); };

  ModelLabel = new QLabel(this);
  FilesLabel = new QLabel(this);
  RunningLabel = new QLabel(this);
  RunningLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
  RunningLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  ProgressBar1 = new QProgressBar(this);
  ProgressBar1->setTextVisible(false);
  InterruptButton = new QPushButton("&Abort simulation", this);
  SoundCheck = new QCheckBox("Beep", this);
  SoundCheck->setChecked(true);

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
  if (isVisible() && SoundCheck->isChecked() && Beep)
    for (int i = 0; i < 3; ++i)
      Beep();
  QDialog::closeEvent(event);
}

} // namespace tessaly::gui
