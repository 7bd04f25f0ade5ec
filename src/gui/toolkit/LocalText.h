#pragma once
// The one conversion between the core's texts (the bytes of the files, 8-bit text in any
// encoding) and the windows' QStrings, and between QStrings and file paths.
//
// A text is shown as UTF-8 where its bytes are UTF-8 and byte by byte as Latin-1 elsewhere,
// so "H\xF6he" of a Latin-1 file reads "Höhe" as in a UTF-8 file. The shown text cannot tell
// the two apart, so names a window hands back to the core (a variable picked from a list, a
// report line saved from a memo) keep their bytes beside the text shown: LocalItem and
// ItemBytes, SetLocalText and LocalText, ShownTexts.
#include <QHash>
#include <QString>

#include <filesystem>
#include <string>
#include <vector>

class QLineEdit;
class QListWidgetItem;

namespace tessaly::gui {

QString FromLocal(const std::string& text);
// UTF-8: the text typed into a window.
std::string ToLocal(const QString& text);
std::filesystem::path ToPath(const QString& name);
// Lines joined by line feeds; CR LF inside a line becomes a line feed.
QString JoinLines(const std::vector<std::string>& lines);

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
