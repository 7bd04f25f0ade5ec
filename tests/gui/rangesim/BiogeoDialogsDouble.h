#pragma once
// Answers the biogeography windows' message boxes and file dialogs from a script and
// records what they asked; installed for the lifetime of the object.
#include "gui/toolkit/UserDialogs.h"

#include <deque>
#include <vector>

namespace tessaly::gui::biogeo_test {

class BiogeoDialogsDouble : public UserDialogs {
public:
  BiogeoDialogsDouble() { SetDialogs(this); }
  ~BiogeoDialogsDouble() override { SetDialogs(nullptr); }
  BiogeoDialogsDouble(const BiogeoDialogsDouble&) = delete;
  BiogeoDialogsDouble& operator=(const BiogeoDialogsDouble&) = delete;

  std::deque<QString> files;   // answers of the open and save dialogs in order; "" cancels
  std::deque<QString> folders; // answers of the folder chooser; "" cancels
  std::deque<bool> confirms;   // answers of confirmations; none left cancels
  QStringList messages;        // every Message, Error and Confirm text
  std::vector<FileDialogRequest> requests;

  void Message(QWidget*, const QString& text) override { messages << text; }
  void Error(QWidget*, const QString& text) override { messages << text; }
  bool Confirm(QWidget*, const QString& text) override {
    messages << text;
    if (confirms.empty())
      return false;
    const bool answer = confirms.front();
    confirms.pop_front();
    return answer;
  }
  int YesNo(QWidget*, const QString& text, bool) override {
    messages << text;
    return -1;
  }
  QString OpenFile(QWidget*, const FileDialogRequest& request) override {
    requests.push_back(request);
    return Next(files);
  }
  QStringList OpenFiles(QWidget*, const FileDialogRequest& request) override {
    requests.push_back(request);
    const QString file = Next(files);
    return file.isEmpty() ? QStringList() : QStringList{file};
  }
  QString SaveFile(QWidget*, const FileDialogRequest& request) override {
    requests.push_back(request);
    return Next(files);
  }
  QString ChooseDirectory(QWidget*, const QString&, const QString&) override {
    return Next(folders);
  }

private:
  static QString Next(std::deque<QString>& queue) {
    if (queue.empty())
      return QString();
    QString value = queue.front();
    queue.pop_front();
    return value;
  }
};

} // namespace tessaly::gui::biogeo_test
