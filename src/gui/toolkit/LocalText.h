#pragma once
// The windows take the one conversion between core texts and QStrings from the rendering
// layer, which the pictures share. The shown text cannot tell a Latin-1 "H\xF6he" from a
// UTF-8 one, so names a window hands back to the core (a variable picked from a list, a
// report line saved from a memo) keep their bytes beside the text shown: LocalItem and
// ItemBytes, SetLocalText and LocalText, ShownTexts.
#include "render/LocalText.h"

#include <QHash>
#include <QString>

#include <string>

class QLineEdit;
class QListWidgetItem;

namespace tessaly::gui {

using render::FromLocal;
using render::JoinLines;
using render::ToLocal;
using render::ToPath;

// A list entry showing `bytes`, which ItemBytes gives back (moving the item keeps them).
QListWidgetItem* LocalItem(const std::string& bytes);
std::string ItemBytes(const QListWidgetItem* item);
// An edit showing `bytes`; LocalText gives them back while the edit shows that text, and
// ToLocal of what it shows once it was changed.
void SetLocalText(QLineEdit* edit, const std::string& bytes);
std::string LocalText(const QLineEdit* edit);

// Texts shown from bytes, remembered so that a text still shown as it was gives its bytes
// back; any other text is typed, and goes through ToLocal.
class ShownTexts {
public:
  void Remember(const QString& shown, const std::string& bytes) { bytes_.insert(shown, bytes); }
  std::string Bytes(const QString& text) const;

private:
  QHash<QString, std::string> bytes_;
};

} // namespace tessaly::gui
