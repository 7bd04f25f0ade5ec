#pragma once
// --png DIR of every analysis command: the results window's pictures (maps and
// null-distribution charts), painted offscreen by the desktop program's own painters and
// written as PNG files into DIR under the names the window's Save menu uses.
#include "CliCommand.h"

#include <functional>
#include <string>
#include <vector>

#ifdef TESSALY_CLI_PNG
#include "gui/toolkit/ResultPictures.h"
#endif

namespace tessaly::cli {

void AddPicturesOption(CLI::App& app, std::string& folder);

// The usage error of --png on this command line, or an empty text: a build without the
// desktop libraries, a batch run, or DIR naming something that is not a folder.
std::string PicturesOptionError(const std::string& folder, bool batch);

#ifdef TESSALY_CLI_PNG
// Makes the folder when needed and writes the pictures `make` gives (called once painting is
// possible); each file that cannot be written is told on standard error. False when any was
// not written.
bool WritePngPictures(const std::string& folder,
                      const std::function<std::vector<gui::ResultPicture>()>& make);
// Runs `paint` with an application on the offscreen platform, as painting text needs.
bool PaintOffscreen(const std::function<bool()>& paint);
#endif

} // namespace tessaly::cli
