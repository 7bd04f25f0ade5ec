#include "gui/toolkit/UserDialogs.h"
#include "gui/toolkit/LocalText.h"

#include <QFileDialog>
#include <QMessageBox>

namespace tessaly::gui {

namespace {

class QtDialogs : public UserDialogs {
public:
  void Message(QWidget* parent, const QString& text) override {
    QMessageBox::information(parent, QStringLiteral("Tessaly"), text);
  }
  void Error(QWidget* parent, const QString& text) override {
    QMessageBox::critical(parent, QStringLiteral("Error"), text);
  }
  bool Confirm(QWidget* parent, const QString& text) override {
    return QMessageBox::question(parent, QStringLiteral("Confirm"), text,
                                 QMessageBox::Ok | QMessageBox::Cancel,
                                 QMessageBox::Cancel) == QMessageBox::Ok;
  }
  int YesNo(QWidget* parent, const QString& text, bool withCancel) override {
    auto buttons = QMessageBox::Yes | QMessageBox::No;
    if (withCancel)
      buttons |= QMessageBox::Cancel;
    const auto answer = QMessageBox::question(parent, QStringLiteral("Confirm"), text, buttons);
    if (answer == QMessageBox::Yes)
      return 1;
    if (answer == QMessageBox::No)
      return 0;
    return -1;
  }
  QString OpenFile(QWidget* parent, const FileDialogRequest& r) override {
    return QFileDialog::getOpenFileName(parent, r.title, StartPath(r), QtFilter(r.filter));
  }
  QStringList OpenFiles(QWidget* parent, const FileDialogRequest& r) override {
    return QFileDialog::getOpenFileNames(parent, r.title, StartPath(r), QtFilter(r.filter));
  }
  QString SaveFile(QWidget* parent, const FileDialogRequest& r) override {
    return QFileDialog::getSaveFileName(parent, r.title, StartPath(r), QtFilter(r.filter), nullptr,
                                        QFileDialog::DontConfirmOverwrite);
  }
  QString ChooseDirectory(QWidget* parent, const QString& title, const QString& start) override {
    return QFileDialog::getExistingDirectory(parent, title, start);
  }

private:
  static QString StartPath(const FileDialogRequest& r) {
    if (r.directory.isEmpty())
      return r.proposedName;
    return r.proposedName.isEmpty() ? r.directory : r.directory + "/" + r.proposedName;
  }
};

QtDialogs gQtDialogs;
UserDialogs* gDialogs = nullptr;

} // namespace

UserDialogs& Dialogs() { return gDialogs ? *gDialogs : gQtDialogs; }

void SetDialogs(UserDialogs* dialogs) { gDialogs = dialogs; }

QString QtFilter(const QString& filter) {
  const QStringList parts = filter.split('|');
  QStringList entries;
  for (int i = 0; i + 1 < parts.size(); i += 2) {
    QString label = parts[i];
    const QString pattern = QString(parts[i + 1]).replace(';', ' ');
    if (!label.contains('('))
      label += " (" + pattern + ")";
    else
      label = label.left(label.indexOf('(')).trimmed() + " (" + pattern + ")";
    entries << label;
  }
  return entries.join(";;");
}

void BoxMessages::Show(const std::string& text) { Dialogs().Message(parent_, FromLocal(text)); }

} // namespace tessaly::gui
