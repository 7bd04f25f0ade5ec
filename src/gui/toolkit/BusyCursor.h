#pragma once
// The busy cursor for the length of a long operation, restored however the scope ends.
#include <QApplication>

namespace tessaly::gui {

class BusyCursor {
public:
  BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~BusyCursor() { QApplication::restoreOverrideCursor(); }
  BusyCursor(const BusyCursor&) = delete;
  BusyCursor& operator=(const BusyCursor&) = delete;
};

} // namespace tessaly::gui
