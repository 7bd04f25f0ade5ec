#include "gui/toolkit/GuardedApplication.h"

#include "core/toolkit/NumberText.h"
#include "gui/toolkit/UserDialogs.h"

#include <clocale>
#include <exception>
#include <new>

namespace tessaly::gui {

void SetUpNumberTexts() {
  std::setlocale(LC_NUMERIC, "C");
  tessaly::SetDecimalSeparator(tessaly::kDataPoint);
}

bool DeliverGuarded(const std::function<bool()>& deliver) {
  QString text;
  try {
    return deliver();
  } catch (const std::bad_alloc&) {
    text = QStringLiteral("Out of memory.");
  } catch (const std::exception& error) {
    text = QString::fromLocal8Bit(error.what());
  } catch (...) {
    text = QStringLiteral("Unexpected error.");
  }
  // The box is shown after the handler's frames are gone, so the memory they held is free.
  Dialogs().Error(nullptr, text);
  return false;
}

bool GuardedApplication::notify(QObject* receiver, QEvent* event) {
  return DeliverGuarded([&] { return QApplication::notify(receiver, event); });
}

} // namespace tessaly::gui
