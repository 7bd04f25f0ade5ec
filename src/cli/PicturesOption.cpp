/*
 * Turns a run's results into PNG files through a renderer that lives in a separately loaded
 * module. PicturesOptionError refuses an unusable command line, LoadPicturesFor then brings the
 * module in ahead of the run, and WritePngPictures paints and saves once there are results. They
 * share the renderer through PictureLayer, whose function-local statics keep one renderer, or one
 * failure text, for the whole process. Without TESSALY_CLI_PNG the loader is compiled out and
 * PictureLayer only gives an error.
 */
#include "PicturesOption.h"

#include "Interrupt.h"
#include "PathOptions.h"

#include "core/toolkit/OutputFile.h"
#include "core/toolkit/ProgramModules.h"

#include <filesystem>

namespace tessaly::cli {

namespace {

namespace fs = std::filesystem;

#ifdef TESSALY_CLI_PNG
// The layer lies in the modules' folder relative to the program itself (ProgramModules.h).
const render::PictureRenderer* LoadPictureLayer(std::string& error) {
  ProgramModule layer = OpenProgramModule(TESSALY_PICTURE_LAYER_NAME, TESSALY_PICTURE_LAYER_ENTRY);
  if (!layer.handle) {
    error = "--png: the picture layer cannot be loaded: " + layer.error;
    return nullptr;
  }
  using Entry = const render::PictureRenderer* (*)(const char*);
  const auto entry = reinterpret_cast<Entry>(layer.entry);
  // The entry point gets this program's stamp and answers null to refuse it. A missing entry point
  // ends the same way, in the message about another build.
  const render::PictureRenderer* renderer =
      entry ? entry(render::PictureLayerStamp().c_str()) : nullptr;
  if (!renderer) {
    error = "--png: the picture layer " + layer.path.string() + " belongs to another build";
    CloseProgramModule(layer);
  }
  // Loaded once and kept: the renderer's code lives in the layer.
  return renderer;
}
#endif

} // namespace

void AddPicturesOption(CLI::App& app, std::string& folder) {
  DeclarePath(app.add_option("--png", folder,
                             "write the results' pictures (maps, null distributions) as\nPNG "
                             "files into DIR, made when missing")
                  ->type_name("DIR"),
              PathRole::OutputFolder, ".png");
}

const render::PictureRenderer* PictureLayer(std::string& error) {
#ifdef TESSALY_CLI_PNG
  // Must stand before renderer, whose initializer fills it. Both are set once, so a failed load is
  // not tried again and later calls get the same text.
  static std::string loadError;
  static const render::PictureRenderer* const renderer = LoadPictureLayer(loadError);
  error = loadError;
  return renderer;
#else
  error = "--png needs a build with the desktop libraries";
  return nullptr;
#endif
}

bool BuiltWithPictures() {
#ifdef TESSALY_CLI_PNG
  return true;
#else
  return false;
#endif
}

std::string PicturesOptionError(const std::string& folder, bool batch) {
  if (folder.empty())
    return std::string();
  std::string error;
  if (!BuiltWithPictures() && !PictureLayer(error))
    return error;
  if (batch)
    return "--png cannot be used with --batch";
  std::error_code ec;
  // A DIR that does not exist yet passes, because WritePngPictures makes it.
  if (fs::exists(folder, ec) && !fs::is_directory(folder, ec))
    return "--png: '" + folder + "' is not a folder";
  return std::string();
}

bool LoadPicturesFor(const std::string& png) {
  std::string error;
  if (png.empty() || PictureLayer(error))
    return true;
  StderrMessages messages;
  messages.Show(error);
  return false;
}

bool WritePngPictures(
    const std::string& folder,
    const std::function<render::EncodedPictures(const render::PictureRenderer&)>& paint) {
  if (Interrupted()) // no file after Ctrl+C
    return false;
  StderrMessages messages;
  std::string error;
  const render::PictureRenderer* renderer = PictureLayer(error);
  if (!renderer) {
    messages.Show(error);
    return false;
  }
  std::error_code ec;
  // The result in ec is not looked at; the is_directory test below decides, and it also accepts a
  // folder that was already there.
  fs::create_directories(folder, ec);
  if (!fs::is_directory(folder, ec)) {
    messages.Show("Error writing file " + folder + ".");
    return false;
  }
  const render::EncodedPictures encoded = paint(*renderer);
  if (!encoded.error.empty()) {
    messages.Show("--png: " + encoded.error);
    return false;
  }
  bool all = true;
  for (const render::EncodedPicture& picture : encoded.pictures) {
    const fs::path path = fs::path(folder) / picture.fileName;
    // A picture without bytes counts as not written. The loop goes on after a failure, so one bad
    // file does not cost the others.
    if (picture.bytes.empty() || !WriteFileAtomically(path, picture.bytes)) {
      messages.Show("Error writing file " + path.string() + ".");
      all = false;
    }
  }
  return all;
}

} // namespace tessaly::cli
