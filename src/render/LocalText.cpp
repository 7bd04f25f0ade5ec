/*
 * Converts texts and file names between byte strings and Qt's strings; text coming in goes through
 * EightBitToUtf8, text going out is written as UTF-8.
 */
#include "render/LocalText.h"

#include "core/toolkit/EightBitText.h"

#include <QFile>
#include <QStringList>

namespace tessaly::render {

QString FromLocal(const std::string& text) {
  return QString::fromStdString(tessaly::EightBitToUtf8(text));
}

std::string ToLocal(const QString& text) { return text.toUtf8().toStdString(); }

std::filesystem::path ToPath(const QString& name) {
  return std::filesystem::path(QFile::encodeName(name).toStdString());
}

// Each line is converted alone, before its line ends are replaced.
QString JoinLines(const std::vector<std::string>& lines) {
  QStringList list;
  for (const std::string& line : lines)
    list << FromLocal(line).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  return list.join('\n');
}

} // namespace tessaly::render
