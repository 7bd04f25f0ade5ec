/*
 * Puts the program's message boxes, file dialogs and text prompts on screen through one
 * replaceable object. Callers go through Dialogs(), which gives the installed object or else the
 * Qt one, and core messages take the same path through BoxMessages. Separately, an event filter on
 * the application centres dialogs and modal windows as they are shown.
 */
#include "gui/toolkit/UserDialogs.h"
#include "gui/toolkit/LocalText.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>

#include <algorithm>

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
  // Cancel is the default button, so pressing Enter straight away does not confirm.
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
  // Qt's own question about replacing an existing file is turned off, so a caller that wants one
  // has to ask it.
  QString SaveFile(QWidget* parent, const FileDialogRequest& r) override {
    return QFileDialog::getSaveFileName(parent, r.title, StartPath(r), QtFilter(r.filter), nullptr,
                                        QFileDialog::DontConfirmOverwrite);
  }
  QString ChooseDirectory(QWidget* parent, const QString& title, const QString& start) override {
    return QFileDialog::getExistingDirectory(parent, title, start);
  }

private:
  // Joins folder and name: "maps" and "a.txt" give "maps/a.txt". With one of them empty the other
  // stands alone.
  static QString StartPath(const FileDialogRequest& r) {
    if (r.directory.isEmpty())
      return r.proposedName;
    return r.proposedName.isEmpty() ? r.directory : r.directory + "/" + r.proposedName;
  }
};

QtDialogs gQtDialogs;
// Not owned; null means gQtDialogs is in force.
UserDialogs* gDialogs = nullptr;

// Centres each dialog and modal window as it is shown. Qt centres a dialog over its parent
// already, but most windows of the program are made once without a parent and would open
// wherever the window system puts them.
class DialogCentring : public QObject {
public:
  // The application object owns the filter, while main_ is a QPointer that turns null if the
  // window is destroyed first.
  explicit DialogCentring(QWidget* mainWindow) : QObject(qApp), main_(mainWindow) {}

  void SetMainWindow(QWidget* mainWindow) { main_ = mainWindow; }

protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show && watched->isWidgetType()) {
      auto* widget = static_cast<QWidget*>(watched);
      // isWindow leaves out dialogs embedded in another widget. A non-modal window that is no
      // QDialog stays where it opened.
      if (widget->isWindow() &&
          (qobject_cast<QDialog*>(widget) || widget->windowModality() != Qt::NonModal))
        Centre(widget);
    }
    return QObject::eventFilter(watched, event);
  }

private:
  void Centre(QWidget* window) const {
    QWidget* anchor = window->parentWidget() ? window->parentWidget()->window() : nullptr;
    // The first visible candidate wins. Resetting `anchor` after each miss makes sure a hidden
    // parent is not used when none qualifies; the window is then centred on its screen.
    for (QWidget* candidate : {anchor, QApplication::activeWindow(), main_.data()}) {
      if (candidate && candidate != window && candidate->isVisible()) {
        anchor = candidate;
        break;
      }
      anchor = nullptr;
    }
    QRect area;
    if (QScreen* screen = anchor ? anchor->screen() : window->screen())
      area = screen->availableGeometry();
    const QPoint centre = anchor ? anchor->frameGeometry().center() : area.center();
    QRect frame = window->frameGeometry();
    frame.moveCenter(centre);
    if (area.isValid()) {
      // With an area from 0 to 1919, a frame 400 wide at 1700 moves to 1519. One 2000 wide gives
      // -81, and the outer max puts it at 0, so the left edge stays visible.
      frame.moveLeft(std::max(area.left(), std::min(frame.left(), area.right() - frame.width())));
      frame.moveTop(std::max(area.top(), std::min(frame.top(), area.bottom() - frame.height())));
    }
    window->move(frame.topLeft());
  }

  QPointer<QWidget> main_;
};

} // namespace

std::optional<QString> UserDialogs::AskText(QWidget* parent, const QString& title,
                                            const QString& label, const QString& text) {
  // `ok` tells a confirmed empty text from a cancelled dialog, as both can return an empty string.
  bool ok = false;
  const QString typed = QInputDialog::getText(parent, title, label, QLineEdit::Normal, text, &ok);
  if (!ok)
    return std::nullopt;
  return typed;
}

void CentreDialogsOverParents(QWidget* mainWindow) {
  // A later call only swaps the main window, so a single filter is installed. The QPointer turns
  // null when the application deletes the filter.
  static QPointer<DialogCentring> centring;
  if (centring) {
    centring->SetMainWindow(mainWindow);
    return;
  }
  centring = new DialogCentring(mainWindow);
  qApp->installEventFilter(centring);
}

UserDialogs& Dialogs() { return gDialogs ? *gDialogs : gQtDialogs; }

void SetDialogs(UserDialogs* dialogs) { gDialogs = dialogs; }

// Labels and patterns alternate, and a last label without a pattern is dropped. Qt reads the
// patterns from the parentheses, so those in the label are replaced: "Data(*.txt)|*.txt;*.csv"
// becomes "Data (*.txt *.csv)".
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

void BoxMessages::Tell(const tessaly::Message& message) {
  Dialogs().Message(parent_, FromLocal(tessaly::ShownText(message)));
}

} // namespace tessaly::gui
