/*
 * Helpers for the range dialogs: text conversion between Qt and the core's 8-bit strings, file
 * choosers, grid saving, and ready-made edits and memos. Core text passes through FromLocal on its
 * way to the screen, with line ends reduced to a plain newline for memos, and LinesOfMemo turns
 * edited text back into lines. Both choosers go through FollowChosenFile, which changes the
 * current folder of the whole process.
 */
#include "gui/rangesim/RangeSimFiles.h"

#include "core/toolkit/DataMatrixFile.h"
#include "gui/toolkit/UserDialogs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpressionValidator>
#include <QStringList>

#include <exception>

namespace tessaly::gui {

namespace {

const char* const kFilter = "Text files(*.txt)|*.txt|All files(*.*)|*.*";

// A cancelled chooser gives an empty path and leaves the current folder as it was.
QString FollowChosenFile(const QString& path) {
  if (!path.isEmpty())
    QDir::setCurrent(QFileInfo(path).absolutePath());
  return path;
}

} // namespace

QString FromLocal(const std::string& text) { return QString::fromLocal8Bit(text.c_str()); }

std::string ToLocal(const QString& text) { return text.toLocal8Bit().toStdString(); }

// The validator admits up to five digits or spaces, an empty field included. The hint is only a
// tooltip, so "99999" can be typed whatever range it names.
QLineEdit* MaskedEdit(const char* text, const char* hint) {
  auto* edit = new QLineEdit(QString::fromLatin1(text));
  edit->setMaxLength(5);
  edit->setValidator(
      new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[ 0-9]{0,5}")), edit));
  edit->setToolTip(QString::fromLatin1(hint));
  edit->setMaximumWidth(edit->fontMetrics().horizontalAdvance(QStringLiteral("0000000000")));
  return edit;
}

// setText moves the cursor to the end and emits textChanged; skipping it for equal text spares a
// user who is typing and stops an echo between control and settings.
void SetTextIfChanged(QLineEdit* edit, const std::string& text) {
  const QString shown = FromLocal(text);
  if (edit->text() != shown)
    edit->setText(shown);
}

std::filesystem::path ToPath(const QString& name) {
  return std::filesystem::path(QFile::encodeName(name).toStdString());
}

// Newlines go between lines only: "a" and "b" give "a\nb", where MemoOfLines gives "a\nb\n".
QString JoinLines(const std::vector<std::string>& lines) {
  QStringList list;
  for (const std::string& line : lines)
    list << FromLocal(line).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  return list.join('\n');
}

QString AskOpenFile(QWidget* parent) {
  return FollowChosenFile(
      Dialogs().OpenFile(parent, {QStringLiteral("Select an ASCII file to open."),
                                  QString::fromLatin1(kFilter), QString(), QString()}));
}

QString AskSaveFile(QWidget* parent, const char* defaultName) {
  return FollowChosenFile(Dialogs().SaveFile(
      parent, {QStringLiteral("Select a file name."), QString::fromLatin1(kFilter),
               QString::fromLatin1(defaultName), QString()}));
}

void SaveGridAs(QWidget* parent, const tessaly::StringGrid& grid, const char* defaultName) {
  const QString path = AskSaveFile(parent, defaultName);
  if (path.isEmpty())
    return;
  // A standard exception from the write ends here as a message, so it does not escape into Qt's
  // event handling.
  try {
    BoxMessages messages(parent);
    tessaly::SaveGridToFile(grid, ToPath(path), messages);
  } catch (const std::exception&) {
    Dialogs().Message(parent, QStringLiteral("Error saving file."));
  }
}

QString MemoText(const std::string& text) {
  return FromLocal(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

QString MemoOfLines(const std::vector<std::string>& lines) {
  QString text;
  for (const std::string& line : lines)
    text += MemoText(line) + '\n';
  return text;
}

// A final newline ends the last line and does not start another: "a\nb\n" and "a\nb" both give two
// lines. Empty text gives one empty line.
std::vector<std::string> LinesOfMemo(const QString& text) {
  QStringList lines = text.split('\n');
  if (text.endsWith('\n'))
    lines.removeLast();
  std::vector<std::string> result;
  result.reserve(static_cast<std::size_t>(lines.size()));
  for (const QString& line : lines)
    result.push_back(line.toLocal8Bit().toStdString());
  return result;
}

QPlainTextEdit* Memo(QWidget* parent, bool readOnly) {
  auto* memo = new QPlainTextEdit(parent);
  memo->setReadOnly(readOnly);
  memo->setLineWrapMode(QPlainTextEdit::NoWrap);
  QFont fixed = memo->font();
  fixed.setFamily(QStringLiteral("Monospace"));
  // If no family has that name, the hint steers Qt to another typewriter font, which keeps columns
  // aligned.
  fixed.setStyleHint(QFont::TypeWriter);
  memo->setFont(fixed);
  return memo;
}

} // namespace tessaly::gui
