#pragma once
// The pictures of results as files: each picture paints itself with QPainter into a PNG image
// or an SVG drawing. The results windows' Save commands and the command line's --png write
// the same renders under the same predictable names.
#include "core/toolkit/Messages.h"

#include <QByteArray>
#include <QRectF>
#include <QSize>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

class QPainter;

namespace tessaly::render {

struct ResultPicture {
  std::string name; // the file name without its extension, e.g. "slope-histogram"
  QSize size;       // the exported picture's size in pixels
  std::function<void(QPainter& painter, const QRectF& target)> paint;
};

enum class PictureFormat { Png, Svg };

// "png" or "svg".
const char* PictureExtension(PictureFormat format);
// The picture's bytes in the format; empty when it could not be encoded.
QByteArray PictureBytes(const ResultPicture& picture, PictureFormat format);

// Writes every picture as NAME.png (or .svg) into `folder`, each replacing an older file of
// that name atomically. A picture that cannot be written is told through `messages`
// ("Error writing file PATH.") and the others are still written. Returns the paths written.
std::vector<std::filesystem::path> WritePictures(const std::vector<ResultPicture>& pictures,
                                                 const std::filesystem::path& folder,
                                                 PictureFormat format, tessaly::Messages& messages);

} // namespace tessaly::render
