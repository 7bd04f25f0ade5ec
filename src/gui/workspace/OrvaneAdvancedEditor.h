#pragma once
// The plain-text editor of "Edit matrix as text": the whole matrix as lines of blank-separated
// fields, with undo, cut, copy, a paste that appends at the end, and tabs turned to blanks.
#include <QDialog>

#include <functional>

class QAction;
class QMenuBar;
class QPlainTextEdit;

namespace tessaly::gui {

class TOrvaneEditor : public QDialog {
  Q_OBJECT
public:
  explicit TOrvaneEditor(QWidget* parent = nullptr);

  QPlainTextEdit* Editor;
  QMenuBar* MenuBar;
  QAction* Undo1;
  QAction* Cut1;
  QAction* Copy1;
  QAction* Paste1;
  QAction* SelectAll1;
  QAction* TabsToSpaces1;
  QAction* Close1;
  QAction* Help1;

  // Whether the main window takes the text back after the editor closed.
  bool Accepted = false;
  // The main window's help command.
  std::function<void()> RunHelp;

  // Empties the editor and loads a file (returns false when it cannot be read).
  bool LoadFromFile(const QString& path);
  QString Text() const;

  void Paste1Click();
  void TabsToSpaces1Click();

protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

public:
  void reject() override;
};

} // namespace tessaly::gui
