/*
 * Keeps the stored list in QSettings as the only copy of the recent files. Remember and Forget
 * read it, edit it, write it back and then call Rebuild, which makes the menu's items from what
 * was stored. An item's action leads to the Chosen signal with its path.
 */
#include "gui/workspace/RecentFiles.h"

#include <QAction>
#include <QMenu>
#include <QSettings>

namespace tessaly::gui {

namespace {
const char* const kRecentFilesKey = "RecentFiles";
constexpr int kRecentFileCount = 8;
} // namespace

RecentFiles::RecentFiles(QMenu* menu, QObject* parent) : QObject(parent), menu_(menu) { Rebuild(); }

QStringList RecentFiles::Files() const { return QSettings().value(kRecentFilesKey).toStringList(); }

void RecentFiles::Remember(const QString& path) {
  QStringList files = Files();
  // Removing before prepending moves a known path to the front instead of listing it twice.
  files.removeAll(path);
  files.prepend(path);
  while (files.size() > kRecentFileCount)
    files.removeLast();
  QSettings().setValue(kRecentFilesKey, files);
  Rebuild();
}

void RecentFiles::Forget(const QString& path) {
  QStringList kept = Files();
  kept.removeAll(path);
  QSettings().setValue(kRecentFilesKey, kept);
  Rebuild();
}

void RecentFiles::Rebuild() {
  // The list changes while one of its items is being handled: the old items go later.
  for (QAction* old : menu_->actions()) {
    menu_->removeAction(old);
    old->deleteLater();
  }
  const QStringList files = Files();
  for (int i = 0; i < files.size(); ++i) {
    const QString& path = files[i];
    QAction* item = menu_->addAction(QString("&%1 %2").arg(i + 1).arg(path));
    // The path is captured by value, since `files` is gone when the item is triggered.
    connect(item, &QAction::triggered, this, [this, path] { emit Chosen(path); });
  }
  menu_->setEnabled(!files.isEmpty() && available_);
}

void RecentFiles::SetAvailable(bool available) {
  available_ = available;
  menu_->setEnabled(!Files().isEmpty() && available_);
}

} // namespace tessaly::gui
