#pragma once
// --png DIR of every analysis command: the results window's pictures (maps and
// null-distribution charts), painted offscreen by the desktop program's own painters and
// written as PNG files into DIR under the names the window's Save menu uses. The painters are
// the picture layer, a plugin loaded from beside the program only when pictures are asked
// for (PictureLayer).
#include "CliCommand.h"

#include "render/PictureRenderer.h"

#include <functional>
#include <string>

namespace tessaly::cli {

void AddPicturesOption(CLI::App& app, std::string& folder);

// The picture layer of this build, loaded on the first call: null when there is none or it
// cannot be loaded, `error` then saying why ("--png needs a build with the desktop
// libraries", or the layer's path and the loader's reason).
const render::PictureRenderer* PictureLayer(std::string& error);

// False in a build without the desktop libraries: --png is then a usage error.
bool BuiltWithPictures();

// The usage error of --png on this command line, or an empty text: a build without pictures,
// a batch run, or DIR naming something that is not a folder.
std::string PicturesOptionError(const std::string& folder, bool batch);

// Loads the picture layer when --png was given (`png` not empty), before the run, so that a
// long run does not end without its pictures. False, the reason told on standard error, when
// it cannot be loaded (a broken installation: not a usage error).
bool LoadPicturesFor(const std::string& png);

// Makes the folder when needed and writes the pictures `paint` gives, each replacing an older
// file atomically; each file that cannot be written is told on standard error. False when any
// was not written.
bool WritePngPictures(
    const std::string& folder,
    const std::function<render::EncodedPictures(const render::PictureRenderer&)>& paint);

} // namespace tessaly::cli
