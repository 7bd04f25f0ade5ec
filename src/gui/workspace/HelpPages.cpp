#include "gui/workspace/HelpPages.h"

#include "gui/toolkit/LocalText.h"
#include "gui/toolkit/UserDialogs.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>
#include <QWindow>

namespace tessaly::gui {

namespace {

const char* const kHelpPage = "MainFrame.htm";

// Opens a page with the desktop's browser. xdg-open is asked directly because it reports
// through its exit status whether a browser could be started, where the desktop service
// only tells whether xdg-open itself started. A browser that keeps xdg-open waiting counts
// as started.
bool OpenWithDesktop(const QUrl& page) {
  const QString opener = QStandardPaths::findExecutable("xdg-open");
  if (opener.isEmpty())
    return QDesktopServices::openUrl(page);
  auto* process = new QProcess(qApp);
  QObject::connect(process, &QProcess::finished, process, &QObject::deleteLater);
  // One argument, never through a shell: the URL is only ever a document to open.
  process->start(opener, {page.toString(QUrl::FullyEncoded)});
  if (!process->waitForStarted(3000)) {
    process->deleteLater();
    return false;
  }
  if (!process->waitForFinished(3000))
    return true; // still running: the browser is up
  return process->exitStatus() == QProcess::NormalExit && process->exitCode() == 0;
}

// The window the help was asked from: its messages stand over it. A modal window asks while
// it is open, whichever window is active.
QWidget* Asker() {
  if (QWidget* modal = QApplication::activeModalWidget())
    return modal;
  return QApplication::activeWindow();
}

} // namespace

HelpPages::HelpPages(const std::string& homeDirectory, QObject* parent)
    : QObject(parent), OpenDocument(OpenWithDesktop),
      ExecutableFolder(QCoreApplication::applicationDirPath()), homeDirectory_(homeDirectory) {}

HelpPages::~HelpPages() = default;

QStringList HelpPages::HelpFolders() const {
  QStringList folders;
  if (!ExecutableFolder.isEmpty()) {
    folders << ExecutableFolder;
#ifdef TESSALY_DATA_FROM_PROGRAM
    // Where the package installs the guide, relative to the program: any prefix will do.
    folders << QDir::cleanPath(ExecutableFolder + "/" + TESSALY_DATA_FROM_PROGRAM);
#endif
  }
  folders << FromLocal(homeDirectory_);
  return folders;
}

std::function<void()> HelpPages::At(const QString& section) {
  return [this, section] { RunHelp(section); };
}

void HelpPages::RunHelp(const QString& section) {
  // The page is looked for by full path, so neither the current directory nor the folder the
  // program was started in matters. It is only ever opened as a document, never run.
  QString page;
  for (const QString& folder : HelpFolders()) {
    const QFileInfo info(QDir(folder).absoluteFilePath(kHelpPage));
    if (info.isFile()) {
      page = info.absoluteFilePath();
      break;
    }
  }
  if (page.isEmpty()) {
    Dialogs().Error(Asker(), QString("Could not execute ") + kHelpPage);
    return;
  }
  QUrl url = QUrl::fromLocalFile(page);
  if (!section.isEmpty())
    url.setFragment(section);
  if (OpenDocument && OpenDocument(url))
    return;
  ShowHelpWindow(url);
}

void HelpPages::ShowHelpWindow(const QUrl& page) {
  QFile file(page.toLocalFile());
  if (!file.open(QIODevice::ReadOnly)) {
    Dialogs().Error(Asker(), QString("Could not execute ") + kHelpPage);
    return;
  }
  if (!HelpWindow) {
    helpWindow_ = std::make_unique<QDialog>();
    HelpWindow = helpWindow_.get();
    HelpWindow->setWindowTitle("Tessaly help");
    HelpWindow->resize(720, 600);
    HelpBrowser = new QTextBrowser(HelpWindow);
    HelpBrowser->setOpenExternalLinks(false);
    auto* layout = new QVBoxLayout(HelpWindow);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(HelpBrowser);
  }
  file.close();
  HelpBrowser->setSource(page);
  // Over a modal window the help must be modal too, or the modal window would keep the mouse
  // and the keyboard from it; elsewhere it stays beside the windows it explains.
  QWidget* asker = Asker();
  if (asker != HelpWindow) { // asked again from the help window itself: it stays as it is
    const Qt::WindowModality modality =
        QApplication::activeModalWidget() ? Qt::ApplicationModal : Qt::NonModal;
    if (HelpWindow->windowModality() != modality) {
      HelpWindow->hide(); // a shown window takes a new modality when shown again
      HelpWindow->setWindowModality(modality);
    }
    HelpWindow->winId();
    QWindow* transientFor = asker ? asker->windowHandle() : nullptr;
    HelpWindow->windowHandle()->setTransientParent(transientFor);
    HelpWindow->show();
  }
  HelpWindow->raise();
  HelpWindow->activateWindow();
}

} // namespace tessaly::gui
