#pragma once
// The help command behind every Help button and menu item (RunHelp): the page "MainFrame.htm",
// looked for beside the program, in the installed data folder and in the start-up folder, is
// opened at the section of the window that asked, with the desktop's browser, or in a help
// window of the program's own when no browser can be started. That window stands above the
// window that asked and takes the mouse and the keyboard, a modal dialog's too.
#include <QObject>
#include <QStringList>

#include <functional>
#include <memory>
#include <string>

class QDialog;
class QTextBrowser;
class QUrl;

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
  // Opens the page at `section` (the id of one of its headings; none: the top); a message
  // tells when the page is nowhere.
  void RunHelp(const QString& section = QString());
  // A command that opens the page at `section`, for a window's Help button or menu item.
  std::function<void()> At(const QString& section);

  // Opens a local document (a file URL, perhaps with a section) with the desktop's handler;
  // false when none could be started. Tests replace it.
  std::function<bool(const QUrl& page)> OpenDocument;
  // The program's own folder, the first place the page is looked for; tests replace it.
  QString ExecutableFolder;

  // The help page shown inside the program when no browser can be started (made on first
  // use).
  QDialog* HelpWindow = nullptr;
  QTextBrowser* HelpBrowser = nullptr;

private:
  void ShowHelpWindow(const QUrl& page);

  const std::string& homeDirectory_;
  std::unique_ptr<QDialog> helpWindow_;
};

} // namespace tessaly::gui
