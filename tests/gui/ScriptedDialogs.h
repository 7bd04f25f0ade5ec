#pragma once
// Test doubles for the desktop program: a UserDialogs that answers message boxes and file
// dialogs from a script and records what was shown, a helper that acts on the next modal
// window, and a scratch folder made current for the length of a test.
#include "gui/toolkit/UserDialogs.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <deque>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <ostream>
#include <vector>

namespace tessaly::gui::testing {

class ScriptedDialogs : public UserDialogs {
public:
  enum class Kind {
    Message,
    Error,
    Confirm,
    YesNo,
    OpenFile,
    OpenFiles,
    SaveFile,
    Directory,
    AskText
  };
  struct Shown {
    Kind kind;
    QString text; // the message text, or the dialog title
  };

  ScriptedDialogs() { SetDialogs(this); }
  ~ScriptedDialogs() override { SetDialogs(nullptr); }
  ScriptedDialogs(const ScriptedDialogs&) = delete;
  ScriptedDialogs& operator=(const ScriptedDialogs&) = delete;

  // Answers, used in order; when a queue is empty: OK/Yes, and cancelled file dialogs.
  std::deque<bool> confirmAnswers;
  std::deque<int> yesNoAnswers;
  std::deque<QString> openAnswers;
  std::deque<QStringList> openFilesAnswers;
  std::deque<QString> saveAnswers;
  std::deque<QString> directoryAnswers;
  std::deque<QString> textAnswers; // a null QString, or none left: cancelled
  // Answers of every open and save dialog in the order they are asked, for tests that script
  // a sequence of files without caring which kind of dialog asks; used when the dialog's own
  // queue above is empty. An empty text cancels.
  std::deque<QString> fileAnswers;
  // What Confirm and YesNo answer when their queues are empty.
  bool unscriptedConfirm = true;
  int unscriptedYesNo = 1;

  std::vector<Shown> shown;
  std::vector<FileDialogRequest> fileRequests;

  // The texts of message, error, confirmation and question boxes, in order.
  QStringList Texts() const {
    QStringList texts;
    for (const Shown& s : shown)
      if (s.kind == Kind::Message || s.kind == Kind::Error || s.kind == Kind::Confirm ||
          s.kind == Kind::YesNo)
        texts << s.text;
    return texts;
  }
  // The texts of message and error boxes only, and of the questions only, in order.
  QStringList Messages() const { return TextsOf({Kind::Message, Kind::Error}); }
  QStringList Questions() const { return TextsOf({Kind::Confirm, Kind::YesNo}); }
  // Forgets the boxes shown so far, keeping the file dialogs' requests.
  void ClearTexts() {
    std::erase_if(shown, [](const Shown& s) {
      return s.kind == Kind::Message || s.kind == Kind::Error || s.kind == Kind::Confirm ||
             s.kind == Kind::YesNo;
    });
  }
  void Clear() {
    shown.clear();
    fileRequests.clear();
  }

  void Message(QWidget*, const QString& text) override { shown.push_back({Kind::Message, text}); }
  void Error(QWidget*, const QString& text) override { shown.push_back({Kind::Error, text}); }
  bool Confirm(QWidget*, const QString& text) override {
    shown.push_back({Kind::Confirm, text});
    return Take(confirmAnswers, unscriptedConfirm);
  }
  int YesNo(QWidget*, const QString& text, bool) override {
    shown.push_back({Kind::YesNo, text});
    return Take(yesNoAnswers, unscriptedYesNo);
  }
  QString OpenFile(QWidget*, const FileDialogRequest& request) override {
    Record(Kind::OpenFile, request);
    return openAnswers.empty() ? Take(fileAnswers, QString()) : Take(openAnswers, QString());
  }
  QStringList OpenFiles(QWidget*, const FileDialogRequest& request) override {
    Record(Kind::OpenFiles, request);
    if (openFilesAnswers.empty()) {
      const QString file = Take(fileAnswers, QString());
      return file.isEmpty() ? QStringList() : QStringList{file};
    }
    return Take(openFilesAnswers, QStringList());
  }
  QString SaveFile(QWidget*, const FileDialogRequest& request) override {
    Record(Kind::SaveFile, request);
    return saveAnswers.empty() ? Take(fileAnswers, QString()) : Take(saveAnswers, QString());
  }
  QString ChooseDirectory(QWidget*, const QString& title, const QString&) override {
    shown.push_back({Kind::Directory, title});
    return Take(directoryAnswers, QString());
  }

  std::optional<QString> AskText(QWidget*, const QString& title, const QString&,
                                 const QString&) override {
    shown.push_back({Kind::AskText, title});
    const QString answer = Take(textAnswers, QString());
    if (answer.isNull())
      return std::nullopt;
    return answer;
  }

private:
  QStringList TextsOf(std::initializer_list<Kind> kinds) const {
    QStringList texts;
    for (const Shown& s : shown)
      if (std::find(kinds.begin(), kinds.end(), s.kind) != kinds.end())
        texts << s.text;
    return texts;
  }
  template <typename T> static T Take(std::deque<T>& queue, T fallback) {
    if (queue.empty())
      return fallback;
    T value = queue.front();
    queue.pop_front();
    return value;
  }
  void Record(Kind kind, const FileDialogRequest& request) {
    shown.push_back({kind, request.title});
    fileRequests.push_back(request);
  }
};

// The owner of the actions WhenModal is still waiting to run.
inline QObject& PendingModalActions() {
  static QObject owner;
  return owner;
}

// Runs `action` on the next modal window as soon as it is up (call before the code that
// opens it). The action must close the window, or the test hangs in its event loop; after
// `timeoutMs` without a modal window the action is dropped.
inline void WhenModal(const std::function<void(QWidget*)>& action, int timeoutMs = 5000) {
  auto* timer = new QTimer(&PendingModalActions());
  auto started = std::make_shared<QElapsedTimer>();
  started->start();
  timer->setInterval(5);
  QObject::connect(timer, &QTimer::timeout, [timer, started, action, timeoutMs] {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal && started->elapsed() < timeoutMs)
      return;
    timer->stop();
    timer->deleteLater();
    if (modal)
      action(modal);
  });
  timer->start();
}

// Drops every action still waiting for a modal window (a test that ends must not leave one
// to act in the next).
inline void CancelModalActions() {
  const auto timers = PendingModalActions().findChildren<QTimer*>();
  for (QTimer* timer : timers)
    delete timer;
}

// A scratch folder that is the current directory while the object lives.
class ScratchFolder {
public:
  ScratchFolder() : previous_(QDir::currentPath()) { QDir::setCurrent(dir_.path()); }
  ~ScratchFolder() { QDir::setCurrent(previous_); }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  QString Path() const { return QDir(dir_.path()).canonicalPath(); }
  QString File(const QString& name) const { return Path() + "/" + name; }

private:
  QString previous_;
  QTemporaryDir dir_;
};

} // namespace tessaly::gui::testing

// Readable QString values in test failure messages.
inline void PrintTo(const QString& text, std::ostream* os) {
  *os << '"' << text.toStdString() << '"';
}
