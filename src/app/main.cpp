// Tessaly, the desktop program: creates every window once, shows the main window and runs
// until the main window closes.
#include "core/toolkit/OutputFile.h"
#include "core/workspace/Workspace.h"
#include "gui/toolkit/GuardedApplication.h"
#include "gui/workspace/AppWindows.h"
#include "gui/workspace/OrvaneMain.h"

int main(int argc, char** argv) {
  tessaly::IgnoreFileSizeLimitSignal();
  tessaly::gui::GuardedApplication app(argc, argv);
  QApplication::setApplicationName("Tessaly");
  // Where the recent-files list is kept between runs.
  QApplication::setOrganizationName("Tessaly");
  // The same numbers in every locale: a report saved here equals the command line's.
  tessaly::gui::SetUpNumberTexts();
  tessaly::Workspace workspace;
  tessaly::gui::AnalysisSessions sessions(workspace);
  const tessaly::gui::AppWindows windows(workspace, sessions);
  windows.Orvane->show();
  return app.exec();
}
