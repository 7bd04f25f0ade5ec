/*
 * Wraps the program's open and save dialogs so that each accepted path passes through
 * FollowChosenFile, which moves the current folder. AskSaveFile adds a question before an input is
 * overwritten, and SaveGridAs builds on it to write the grid. An empty path means cancelled or
 * declined all the way up.
 */
#include "gui/toolkit/FileDialogs.h"

#include "core/toolkit/DataMatrixFile.h"
#include "core/toolkit/OutputFile.h"
#include "gui/toolkit/UserDialogs.h"

#include <QDir>
#include <QFileInfo>

#include <exception>

namespace tessaly::gui {

QString FollowChosenFile(const QString& path) {
  // A cancelled dialog leaves the current folder alone.
  if (!path.isEmpty())
    QDir::setCurrent(QFileInfo(path).absolutePath());
  return path;
}

QString AskOpenFile(QWidget* parent, const char* filter) {
  return FollowChosenFile(
      Dialogs().OpenFile(parent, {QStringLiteral("Select an ASCII file to open."),
                                  QString::fromLatin1(filter), QString(), QString()}));
}

QString AnalysedFileFolder(const std::string& analysedFile) {
  if (analysedFile.empty())
    return QDir::currentPath();
  // A relative name is resolved at the time of the call: "maps/area.txt" with /data current gives
  // /data/maps.
  const QDir folder = QFileInfo(FromLocal(analysedFile)).absoluteDir();
  return folder.exists() ? folder.absolutePath() : QDir::currentPath();
}

QString AskSaveFile(QWidget* parent, const char* defaultName,
                    const std::vector<std::filesystem::path>& inputs, const QString& folder) {
  QString path = FollowChosenFile(Dialogs().SaveFile(
      parent, {QStringLiteral("Select a file name."), QString::fromLatin1(kTextFileFilter),
               QString::fromLatin1(defaultName), folder}));
  // The tests run in this order so that the question only comes up for a real path that is an
  // input.
  if (!path.isEmpty() && tessaly::IsInputOfRun(ToPath(path), inputs) &&
      !Dialogs().Confirm(parent,
                         path + QStringLiteral(" is an input of this analysis. Replace it?")))
    return QString();
  return path;
}

void SaveGridAs(QWidget* parent, const tessaly::StringGrid& grid, const char* defaultName,
                const std::vector<std::filesystem::path>& inputs, const QString& folder) {
  const QString path = AskSaveFile(parent, defaultName, inputs, folder);
  if (path.isEmpty())
    return;
  // Failures that arrive as exceptions end in one fixed message and go no further.
  try {
    BoxMessages messages(parent);
    tessaly::SaveGridToFile(grid, ToPath(path), messages);
  } catch (const std::exception&) {
    Dialogs().Message(parent, QStringLiteral("Error saving file."));
  }
}

} // namespace tessaly::gui
