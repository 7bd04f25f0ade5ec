/*
 * Turns a picture's paint callback into PNG or SVG bytes in memory and then stores those bytes on
 * disk. The callback draws the same rectangle, from the origin to the picture's size, in both
 * formats. Writing goes through the encoder first, so a picture that fails to encode leaves its
 * file untouched.
 */
#include "render/PictureEncoder.h"

#include "core/toolkit/OutputFile.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QSvgGenerator>

namespace tessaly::render {

const char* PictureExtension(PictureFormat format) {
  return format == PictureFormat::Png ? "png" : "svg";
}

QByteArray PictureBytes(const ResultPicture& picture, PictureFormat format) {
  const QRectF target(QPointF(0, 0), QSizeF(picture.size));
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  if (format == PictureFormat::Png) {
    QImage image(picture.size, QImage::Format_RGB32);
    // A new QImage holds uninitialized pixels, so the background has to be laid down before the
    // callback paints.
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    picture.paint(painter, target);
    painter.end();
    if (!image.save(&buffer, "PNG"))
      return QByteArray();
    return bytes;
  }
  QSvgGenerator svg;
  svg.setOutputDevice(&buffer);
  svg.setSize(picture.size);
  // The view box equals the size, so one unit in the callback's coordinates is one pixel of the
  // picture's size.
  svg.setViewBox(target);
  // Text keeps the size it has in the PNG.
  svg.setResolution(QImage(1, 1, QImage::Format_RGB32).logicalDpiX());
  svg.setTitle(QString::fromStdString(picture.name));
  QPainter painter;
  if (!painter.begin(&svg))
    return QByteArray();
  painter.setRenderHint(QPainter::Antialiasing);
  picture.paint(painter, target);
  // QSvgGenerator writes its document to the buffer when painting ends; before this call `bytes`
  // is incomplete.
  painter.end();
  return bytes;
}

std::vector<std::filesystem::path> WritePictures(const std::vector<ResultPicture>& pictures,
                                                 const std::filesystem::path& folder,
                                                 PictureFormat format,
                                                 tessaly::Messages& messages) {
  std::vector<std::filesystem::path> written;
  for (const ResultPicture& picture : pictures) {
    const std::filesystem::path path = folder / (picture.name + "." + PictureExtension(format));
    const QByteArray bytes = PictureBytes(picture, format);
    if (bytes.isEmpty() ||
        !tessaly::WriteFileAtomically(
            path, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())))) {
      messages.Show("Error writing file " + path.string() + ".");
      continue;
    }
    written.push_back(path);
  }
  return written;
}

} // namespace tessaly::render
