#pragma once
// Answers the conversion window's message boxes and file dialogs from a script and records
// what was asked; installed for the lifetime of the object.
#include "gui/toolkit/UserDialogs.h"

#include <deque>
#include <vector>

namespace tessaly::gui::wendle_test {

class WendleDialogsDouble : public UserDialogs {
public:
  WendleDialogsDouble() { SetDialogs(this); }
  ~WendleDialogsDouble() override { SetDialogs(nullptr); }

  std::deque<QString> files; // answers of the file dialogs in order; "" cancels
  std::deque<bool> confirms; // answers of Confirm; none left means Cancel
  QStringList messages;      // every Message and Error text
  QStringList confirmTexts;  // every Confirm question
  std::vector<FileDialogRequest> requests;

  void Message(QWidget*, const QString& text) override { messages << text; }
  void Error(QWidget*, const QString& text) override { messages << text; }
  bool Confirm(QWidget*, const QString& text) override {
    confirmTexts << text;
    return Next(confirms, false);
  }
  int YesNo(QWidget*, const QString& text, bool) override {
    confirmTexts << text;
    return -1;
  }
  QString OpenFile(QWidget*, const FileDialogRequest& request) override {
    requests.push_back(request);
    return Next(files, QString());
  }
  QStringList OpenFiles(QWidget*, const FileDialogRequest& request) override {
    requests.push_back(request);
    const QString file = Next(files, QString());
    return file.isEmpty() ? QStringList() : QStringList{file};
  }
  QString SaveFile(QWidget*, const FileDialogRequest& request) override {
    requests.push_back(request);
    return Next(files, QString());
  }
  QString ChooseDirectory(QWidget*, const QString&, const QString&) override {
    return Next(files, QString());
  }

private:
  template <typename T> static T Next(std::deque<T>& queue, T fallback) {
    if (queue.empty())
      return fallback;
    T value = queue.front();
    queue.pop_front();
    return value;
  }
};

} // namespace tessaly::gui::wendle_test
