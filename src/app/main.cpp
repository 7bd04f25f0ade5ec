// Tessaly, the desktop program: creates every window once, shows the main window and runs
// until the main window closes. `--help` and `--version` print and exit without a display.
#include "core/toolkit/OutputFile.h"
#include "core/toolkit/ProgramVersion.h"
#include "core/workspace/Workspace.h"
#include "gui/toolkit/GuardedApplication.h"
#include "gui/workspace/AppWindows.h"
#include "gui/workspace/OrvaneMain.h"

#include <cstring>
#include <iostream>

namespace {

const char* const kHelp =
    "Usage: tessaly [options]\n"
    "\n"
    "Tessaly, the desktop program for ecological null-model analysis (randomization\n"
    "tests): data matrices edited in a grid, the biogeography simulation of species\n"
    "ranges on an area map, batches over a folder of data files and the conversion\n"
    "utility. tessaly-cli runs every analysis without a display.\n"
    "\n"
    "Options:\n"
    "  -h, --help     print this help and exit\n"
    "  --version      print the version and exit\n"
    "\n"
    "Qt's own options (such as -platform NAME) are passed to Qt. Help > Help Topics\n"
    "(F1) opens the user guide, MainFrame.htm, found beside the program or in\n"
    "../share/tessaly from the program's folder (/usr/share/tessaly in the package).\n";

} // namespace

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
      std::cout << kHelp;
      return 0;
    }
    if (std::strcmp(argv[i], "--version") == 0) {
      std::cout << "tessaly " << tessaly::ProgramVersion() << "\n";
      return 0;
    }
  }
  tessaly::IgnoreFileSizeLimitSignal();
  tessaly::gui::GuardedApplication app(argc, argv);
  QApplication::setApplicationName("Tessaly");
  QApplication::setApplicationVersion(tessaly::ProgramVersion());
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
