#pragma once
// The progress window of every simulation run: which model runs on which matrix, how many
// simulations are done, and the only way to stop a run, its Abort button.
#include "core/toolkit/RunControl.h"

#include <QDialog>

#include <chrono>
#include <functional>
#include <initializer_list>

class QCheckBox;
class QLabel;
class QProgressBar;
class QPushButton;

namespace tessaly::gui {

// What every progress window has (this one and the parallel batch's): the caption, the bold
// 13-pixel font, the bar, the Abort button and the ticked "Beep" box.
struct ProgressWindowParts {
  QProgressBar* bar;
  QPushButton* interrupt;
  QCheckBox* sound;
};
ProgressWindowParts SetUpProgressWindow(QDialog& window);
// One captioned line of a progress window: "Model:" and the label that shows it.
struct ProgressRow {
  const char* caption;
  QLabel* value;
  bool captionAtTop = false; // for a value of several lines
};
// Lays the window out: the rows, "Progress" and the bar, the Abort button, the "Beep" box.
void LayOutProgressWindow(QDialog& window, const ProgressWindowParts& parts,
                          std::initializer_list<ProgressRow> rows);
// Closing a visible window with "Beep" ticked sounds the beep three times.
void BeepOnClose(const QDialog& window, const QCheckBox& sound, const std::function<void()>& beep);

class TProgress : public QDialog {
  Q_OBJECT
public:
  // `abortRequested` is the program-wide abort flag the Abort button sets.
  explicit TProgress(bool& abortRequested, QWidget* parent = nullptr);

  QLabel* ModelLabel;
  QLabel* MatrixLabel;
  QLabel* IterationsLabel;
  QProgressBar* ProgressBar1;
  QPushButton* InterruptButton;
  QCheckBox* SoundCheck;

  // How closing sounds; the system beep unless a test counts them.
  std::function<void()> Beep;

  void InterruptButtonClick();

protected:
  void closeEvent(QCloseEvent* event) override;

private:
  bool* abortRequested_;
};

// The run protocol over the progress window. Pending events are let through at most every
// 15 ms, so a click on Abort acts well within 100 ms while polling costs a run next to
// nothing; the labels and the bar are repainted at most every 50 ms, and at the end.
class ProgressRunControl : public tessaly::RunControl {
public:
  ProgressRunControl(TProgress& window, bool& abortRequested);

  void StartProgress(const std::string& modelName, std::int32_t maximum,
                     const std::string& matrixText) override;
  void SetCaption(const std::string& caption) override;
  void CloseProgress() override;

  static constexpr std::chrono::milliseconds kServiceInterval{15};
  static constexpr std::chrono::milliseconds kDisplayInterval{50};

protected:
  void Service() override;
  void ShowPosition(std::int32_t label) override;

private:
  void UpdateDisplay();

  TProgress& window_;
  std::int32_t label_ = -1;
  std::chrono::steady_clock::time_point lastService_{};
  std::chrono::steady_clock::time_point lastDisplay_{};
};

} // namespace tessaly::gui
