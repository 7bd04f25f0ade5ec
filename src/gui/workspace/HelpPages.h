#pragma once
// The help command behind every Help button and menu item (RunHelp): the page "MainFrame.htm",
// looked for beside the program, in the installed data folder and in the start-up folder, is
// opened with the desktop's browser, or in a help window of the program's own when no browser
// can be started.
#include <QObject>
#include <QStringList>

#include <functional>
#include <memory>
#include <string>

class QDialog;
class QTextBrowser;

namespace tessaly::gui {

class HelpPages : public QObject {
  Q_OBJECT
public:
  // `homeDirectory` is the start-up folder (the workspace's HomeDirectory), read when asked.
  explicit HelpPages(const std::string& homeDirectory, QObject* parent = nullptr);
  ~HelpPages() override;

  // The folders searched for the help page, in order: beside the program, the installed
  // data folder, the start-up folder.
  QStringList HelpFolders() const;
  // Opens the page; a message tells when it is nowhere.
  void RunHelp();

  // Opens a local document with the desktop's handler; false when none could be started.
  // Tests replace it.
  std::function<bool(const QString& path)> OpenDocument;
  // The program's own folder, the first place the page is looked for; tests replace it.
  QString ExecutableFolder;

  // The help page shown inside the program when no browser can be started (made on first
  // use).
  QDialog* HelpWindow = nullptr;
  QTextBrowser* HelpBrowser = nullptr;

private:
  void ShowHelpWindow(const QString& page);

  const std::string& homeDirectory_;
  std::unique_ptr<QDialog> helpWindow_;
};

} // namespace tessaly::gui
