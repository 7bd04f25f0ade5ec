#include "PicturesOption.h"

#include "PathOptions.h"

#include <filesystem>

#ifdef TESSALY_CLI_PNG
#include <QApplication>

#include <cstdlib>
#endif

namespace tessaly::cli {

void AddPicturesOption(CLI::App& app, std::string& folder) {
  DeclarePath(app.add_option("--png", folder,
                             "write the results' pictures (maps, null distributions) as\nPNG "
                             "files into DIR, made when missing")
                  ->type_name("DIR"),
              PathRole::OutputFolder, ".png");
}

std::string PicturesOptionError(const std::string& folder, bool batch) {
  if (folder.empty())
    return std::string();
#ifndef TESSALY_CLI_PNG
  return "--png needs a build with the desktop libraries";
#else
  if (batch)
    return "--png cannot be used with --batch";
  std::error_code ec;
  if (std::filesystem::exists(folder, ec) && !std::filesystem::is_directory(folder, ec))
    return "--png: '" + folder + "' is not a folder";
  return std::string();
#endif
}

#ifdef TESSALY_CLI_PNG
bool WritePngPictures(const std::string& folder,
                      const std::function<std::vector<gui::ResultPicture>()>& make) {
  StderrMessages messages;
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (!std::filesystem::is_directory(folder, ec)) {
    messages.Show("Error writing file " + folder + ".");
    return false;
  }
  return PaintOffscreen([&] {
    const auto pictures = make();
    return gui::WritePictures(pictures, folder, gui::PictureFormat::Png, messages).size() ==
           pictures.size();
  });
}

bool PaintOffscreen(const std::function<bool()>& paint) {
  // The charts are graphics-view widgets, so painting needs a widget application; the
  // offscreen platform paints without a display.
  if (!std::getenv("QT_QPA_PLATFORM"))
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
  // Qt's own notes (no runtime directory and the like) are not messages of the program.
  qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
  int argc = 1;
  char name[] = "tessaly-cli";
  char* argv[] = {name, nullptr};
  QApplication app(argc, argv);
  return paint();
}
#endif

} // namespace tessaly::cli
