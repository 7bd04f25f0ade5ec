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

// What the desktop program does once its application object exists (the GUI tests do the
// same). Qt has set the C library's locale from the user's, so printf and strtod would write
// and read the decimal comma of a German or French desktop: the numeric part goes back to
// "C". Reports print with the point, in every locale, until the statistics options choose
// the comma; data files and grid cells are always read with the point.
void SetUpNumberTexts();

class GuardedApplication : public QApplication {
public:
  GuardedApplication(int& argc, char** argv) : QApplication(argc, argv) {}
  bool notify(QObject* receiver, QEvent* event) override;
};

} // namespace tessaly::gui
