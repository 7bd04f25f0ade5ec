#pragma once
// Every message box and file dialog of the program goes through this interface, so that
// tests can answer them with a scripted double instead of a person.
#include "core/toolkit/Messages.h"

#include <QString>
#include <QStringList>

#include <optional>

class QWidget;

namespace tessaly::gui {

struct FileDialogRequest {
  QString title;
  QString filter; // "Text files(*.txt)|*.txt|All files(*.*)|*.*" style, as the program writes it
  QString proposedName; // initial file name
  QString directory;    // initial folder; empty = current directory
};

class UserDialogs {
public:
  virtual ~UserDialogs() = default;
  // An information box with an OK button.
  virtual void Message(QWidget* parent, const QString& text) = 0;
  // An error box with an OK button.
  virtual void Error(QWidget* parent, const QString& text) = 0;
  // A confirmation with OK and Cancel; true for OK.
  virtual bool Confirm(QWidget* parent, const QString& text) = 0;
  // A question with Yes and No (and Cancel when `withCancel`): 1 yes, 0 no, -1 cancel.
  virtual int YesNo(QWidget* parent, const QString& text, bool withCancel) = 0;
  // Open and save dialogs: the chosen full path, or empty when cancelled.
  virtual QString OpenFile(QWidget* parent, const FileDialogRequest& request) = 0;
  virtual QStringList OpenFiles(QWidget* parent, const FileDialogRequest& request) = 0;
  virtual QString SaveFile(QWidget* parent, const FileDialogRequest& request) = 0;
  virtual QString ChooseDirectory(QWidget* parent, const QString& title, const QString& start) = 0;
  // A one-line text to type, starting from `text`; nothing when cancelled.
  virtual std::optional<QString> AskText(QWidget* parent, const QString& title,
                                         const QString& label, const QString& text);
};

// The dialogs in force: the real Qt ones unless a test installed its own.
UserDialogs& Dialogs();
// Installs `dialogs` (not owned); nullptr restores the real ones.
void SetDialogs(UserDialogs* dialogs);

// Dialogs and modal windows open centred over the window they belong to (their parent, else
// the active window, else `mainWindow`), kept on the screen. Installed once, for the whole
// application.
void CentreDialogsOverParents(QWidget* mainWindow);

// Turns a filter written as "Text files(*.txt)|*.txt|All files(*.*)|*.*" into Qt's form.
QString QtFilter(const QString& filter);

// Core messages shown as message boxes over `parent`.
class BoxMessages : public tessaly::Messages {
public:
  explicit BoxMessages(QWidget* parent = nullptr) : parent_(parent) {}
  void Tell(const tessaly::Message& message) override;

private:
  QWidget* parent_;
};

} // namespace tessaly::gui
