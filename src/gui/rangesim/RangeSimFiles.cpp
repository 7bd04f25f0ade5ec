#include "gui/rangesim/RangeSimFiles.h"

#include "core/toolkit/DataMatrixFile.h"
#include "core/toolkit/OutputFile.h"
#include "gui/toolkit/UserDialogs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <exception>

namespace tessaly::gui {

namespace {

const char* const kFilter = "Text files(*.txt)|*.txt|All files(*.*)|*.*";

QString FollowChosenFile(const QString& path) {
  if (!path.isEmpty())
    QDir::setCurrent(QFileInfo(path).absolutePath());
  return path;
}

} // namespace

QString FromLocal(const std::string& text) { return QString::fromLocal8Bit(text.c_str()); }

std::filesystem::path ToPath(const QString& name) {
  return std::filesystem::path(QFile::encodeName(name).toStdString());
}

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

QString AskSaveFile(QWidget* parent, const char* defaultName,
                    const std::vector<std::filesystem::path>& inputs) {
  const QString path = FollowChosenFile(Dialogs().SaveFile(
      parent, {QStringLiteral("Select a file name."), QString::fromLatin1(kFilter),
               QString::fromLatin1(defaultName), QString()}));
  if (!path.isEmpty() && tessaly::IsInputOfRun(ToPath(path), inputs) &&
      !Dialogs().Confirm(parent,
                         path + QStringLiteral(" is an input of this analysis. Replace it?")))
    return QString();
  return path;
}

void SaveGridAs(QWidget* parent, const tessaly::StringGrid& grid, const char* defaultName,
                const std::vector<std::filesystem::path>& inputs) {
  const QString path = AskSaveFile(parent, defaultName, inputs);
  if (path.isEmpty())
    return;
  try {
    BoxMessages messages(parent);
    tessaly::SaveGridToFile(grid, ToPath(path), messages);
  } catch (const std::exception&) {
    Dialogs().Message(parent, QStringLiteral("Error saving file."));
  }
}

} // namespace tessaly::gui
