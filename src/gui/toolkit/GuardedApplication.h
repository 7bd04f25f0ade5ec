#pragma once
// The desktop program's application object: an exception that escapes an event handler
// (memory running out while a huge grid is built, a failure no window expected) is shown in a
// message box and the program keeps running, instead of ending it with the user's work.
#include <QApplication>

#include <functional>

namespace tessaly::gui {

// Runs `deliver`; on an escaping exception shows "Out of memory." (for std::bad_alloc) or
// the exception's text in an error box and returns false.
bool DeliverGuarded(const std::function<bool()>& deliver);

class GuardedApplication : public QApplication {
public:
  GuardedApplication(int& argc, char** argv) : QApplication(argc, argv) {}
  bool notify(QObject* receiver, QEvent* event) override;
};

} // namespace tessaly::gui
