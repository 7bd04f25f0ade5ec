// Tessaly, the desktop program: creates every window once, shows the main window and runs
// until the main window closes.
#include "core/toolkit/NumberText.h"
#include "core/workspace/Workspace.h"
#include "gui/workspace/AppWindows.h"
#include "gui/workspace/OrvaneMain.h"

#include <QApplication>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName("Tessaly");
  // Where the recent-files list is kept between runs.
  QApplication::setOrganizationName("Tessaly");
  // Number texts follow the user's regional setting, as reports and grids show them.
  tessaly::SetDecimalSeparator(tessaly::SystemDecimalSeparator());
  tessaly::Workspace workspace;
  tessaly::gui::CreateAppWindows(workspace);
  tessaly::gui::Windows().Orvane->show();
  const int status = app.exec();
  tessaly::gui::DestroyAppWindows();
  return status;
}
