#pragma once
// The "Recent files" menu of the main window: the last eight files opened or saved, newest
// first, kept between runs of the program (QSettings "RecentFiles"). Choosing an item tells
// the main window which file to open.
#include <QObject>
#include <QStringList>

class QMenu;

namespace tessaly::gui {

class RecentFiles : public QObject {
  Q_OBJECT
public:
  // `menu` receives the items.
  explicit RecentFiles(QMenu* menu, QObject* parent = nullptr);

  QStringList Files() const;
  // Puts `path` first (once), keeping the newest eight, and fills the menu again.
  void Remember(const QString& path);
  // Drops `path` (a file gone since) and fills the menu again.
  void Forget(const QString& path);
  // Fills the menu from the stored list.
  void Rebuild();
  // The menu is usable only when available (not in batch mode) and not empty.
  void SetAvailable(bool available);

signals:
  void Chosen(const QString& path);

private:
  QMenu* menu_;
  bool available_ = true;
};

} // namespace tessaly::gui
