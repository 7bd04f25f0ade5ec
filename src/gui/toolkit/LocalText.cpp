/*
 * Stores the original bytes beside each shown text, in item data, a dynamic property or a hash,
 * and falls back to ToLocal where none apply.
 */
#include "gui/toolkit/LocalText.h"

#include <QLineEdit>
#include <QListWidgetItem>

namespace tessaly::gui {

namespace {

const char* const kBytesProperty = "tessalyLocalBytes";

} // namespace

QListWidgetItem* LocalItem(const std::string& bytes) {
  auto* item = new QListWidgetItem(FromLocal(bytes));
  item->setData(Qt::UserRole, QByteArray::fromStdString(bytes));
  return item;
}

std::string ItemBytes(const QListWidgetItem* item) {
  // An item that was not made by LocalItem normally has no stored bytes, so its text is converted.
  const QVariant bytes = item->data(Qt::UserRole);
  return bytes.isValid() ? bytes.toByteArray().toStdString() : ToLocal(item->text());
}

void SetLocalText(QLineEdit* edit, const std::string& bytes) {
  edit->setText(FromLocal(bytes));
  edit->setProperty(kBytesProperty, QByteArray::fromStdString(bytes));
}

std::string LocalText(const QLineEdit* edit) {
  const QVariant kept = edit->property(kBytesProperty);
  if (kept.isValid()) {
    std::string bytes = kept.toByteArray().toStdString();
    // Typing does not touch the property, so the bytes count only while they still give the shown
    // text: "Höhe" changed to "Höhen" goes through ToLocal, and changed back gives the kept bytes
    // again.
    if (FromLocal(bytes) == edit->text())
      return bytes;
  }
  return ToLocal(edit->text());
}

std::string ShownTexts::Bytes(const QString& text) const {
  const auto found = bytes_.constFind(text);
  return found != bytes_.constEnd() ? found.value() : ToLocal(text);
}

} // namespace tessaly::gui
