/*
 * Builds the progress windows' common parts and drives the one for a single simulation run. The
 * run works on the GUI thread, so ProgressRunControl lets pending events through from Service, and
 * that is how a click on Abort gets handled in the middle of a run. The click just closes the
 * window and sets the shared abort flag. StartProgress must come first, as it resets the label,
 * the bar and both timers.
 */
#include "gui/toolkit/ProgressSims.h"
#include "gui/toolkit/LocalText.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

namespace tessaly::gui {

ProgressWindowParts SetUpProgressWindow(QDialog& window) {
  window.setWindowTitle("Orvane -- simulating...");
  QFont bold = window.font();
  bold.setBold(true);
  bold.setPixelSize(13);
  window.setFont(bold);
  // The parts are children of the window, which deletes them; LayOutProgressWindow places them
  // later.
  ProgressWindowParts parts{new QProgressBar(&window),
                            new QPushButton("&Abort simulation", &window),
                            new QCheckBox("Beep", &window)};
  parts.bar->setTextVisible(false);
  parts.sound->setChecked(true);
  return parts;
}

void LayOutProgressWindow(QDialog& window, const ProgressWindowParts& parts,
                          std::initializer_list<ProgressRow> rows) {
  auto* layout = new QGridLayout(&window);
  int row = 0;
  for (const ProgressRow& r : rows) {
    layout->addWidget(new QLabel(r.caption, &window), row, 0,
                      r.captionAtTop ? Qt::AlignTop : Qt::Alignment());
    // The caption and its value share a row, so the row number advances only after the value is
    // placed.
    layout->addWidget(r.value, row++, 1);
  }
  layout->addWidget(new QLabel("Progress", &window), row, 0);
  layout->addWidget(parts.bar, row++, 1);
  layout->addWidget(parts.interrupt, row++, 0, 1, 2);
  layout->addWidget(parts.sound, row, 0, 1, 2);
  layout->setColumnStretch(1, 1);
}

// Call this before the base class's closeEvent, which hides the dialog and would make the
// visibility test fail. An empty `beep` is skipped.
void BeepOnClose(const QDialog& window, const QCheckBox& sound, const std::function<void()>& beep) {
  // Closing a window that is not up (the main window closes it whenever it is shown) is
  // silent; only a visible progress window beeps.
  if (window.isVisible() && sound.isChecked() && beep)
    for (int i = 0; i < 3; ++i)
      beep();
}

// Keeps the flag's address, so the flag must outlive the window.
TProgress::TProgress(bool& abortRequested, QWidget* parent)
    : QDialog(parent), abortRequested_(&abortRequested) {
  const ProgressWindowParts parts = SetUpProgressWindow(*this);
  setFixedSize(301, 169);
  Beep = [] { QApplication::beep(); };

  ModelLabel = new QLabel(this);
  MatrixLabel = new QLabel(this);
  IterationsLabel = new QLabel("1000", this);
  ProgressBar1 = parts.bar;
  InterruptButton = parts.interrupt;
  SoundCheck = parts.sound;

  LayOutProgressWindow(
      *this, parts,
      {{"Model:", ModelLabel}, {"Matrix:", MatrixLabel}, {"Iterations:", IterationsLabel}});
  connect(InterruptButton, &QPushButton::clicked, this, &TProgress::InterruptButtonClick);
}

void TProgress::InterruptButtonClick() {
  close();
  *abortRequested_ = true;
}

void TProgress::closeEvent(QCloseEvent* event) {
  BeepOnClose(*this, *SoundCheck, Beep);
  QDialog::closeEvent(event);
}

ProgressRunControl::ProgressRunControl(TProgress& window, bool& abortRequested)
    : RunControl(abortRequested), window_(window) {}

void ProgressRunControl::StartProgress(const std::string& modelName, std::int32_t maximum,
                                       const std::string& matrixText) {
  RunControl::StartProgress(modelName, maximum, matrixText);
  // With -1 the display leaves the iterations label alone, so it keeps showing the maximum until
  // ShowPosition delivers a label.
  label_ = -1;
  window_.ProgressBar1->setValue(0);
  window_.IterationsLabel->setText(QString::number(maximum));
  window_.MatrixLabel->setText(FromLocal(matrixText));
  window_.ModelLabel->setText(FromLocal(modelName));
  window_.show();
  window_.ProgressBar1->setMaximum(std::max(maximum, 0));
  lastService_ = lastDisplay_ = std::chrono::steady_clock::now();
  // Lets the window appear before the run takes over the thread.
  QCoreApplication::processEvents();
}

void ProgressRunControl::SetCaption(const std::string& caption) {
  window_.setWindowTitle(FromLocal(caption));
}

void ProgressRunControl::CloseProgress() {
  // The last steps may have fallen within the display interval, so the final state is written
  // before closing.
  UpdateDisplay();
  window_.close();
}

void ProgressRunControl::ShowPosition(std::int32_t label) { label_ = label; }

void ProgressRunControl::UpdateDisplay() {
  if (label_ >= 0)
    window_.IterationsLabel->setText(QString::number(label_));
  // The bar ignores values above its maximum, so the position is clamped to it.
  window_.ProgressBar1->setValue(std::min(Position(), window_.ProgressBar1->maximum()));
}

// Polled at 10, 16, 32, 48 and 64 ms after the start, it returns at once at 10, processes events
// at the other four, and updates the display only at 64, the first of them past 50 ms.
void ProgressRunControl::Service() {
  const auto now = std::chrono::steady_clock::now();
  if (now - lastService_ < kServiceInterval)
    return;
  lastService_ = now;
  // Repainting the labels and the bar costs far more than looking for a click, so the
  // display is brought up to date less often than events are let through.
  if (lastService_ - lastDisplay_ >= kDisplayInterval) {
    lastDisplay_ = lastService_;
    UpdateDisplay();
  }
  // Runs after the display update, so the new texts can be painted in the same call.
  QCoreApplication::processEvents();
}

} // namespace tessaly::gui
