#include "render/LocalText.h"

#include <QFile>
#include <QStringList>

namespace tessaly::render {

QString FromLocal(const std::string& text) { return QString::fromLocal8Bit(text.c_str()); }

std::string ToLocal(const QString& text) { return text.toLocal8Bit().toStdString(); }

std::filesystem::path ToPath(const QString& name) {
  return std::filesystem::path(QFile::encodeName(name).toStdString());
}

QString JoinLines(const std::vector<std::string>& lines) {
  QStringList list;
  for (const std::string& line : lines)
    list << FromLocal(line).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  return list.join('\n');
}

} // namespace tessaly::render
