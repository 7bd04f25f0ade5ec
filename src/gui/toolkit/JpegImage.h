#pragma once
// JPEG pictures of the About boxes, decoded with libjpeg itself (not Qt's image plugins).
#include <QByteArray>
#include <QImage>
#include <QString>

namespace tessaly::gui {

// Decodes JPEG bytes; a null image for anything that is not a readable JPEG.
QImage DecodeJpeg(const QByteArray& bytes);
// Reads and decodes a file or resource (":/...") path; a null image when missing or corrupt.
QImage LoadJpeg(const QString& path);

} // namespace tessaly::gui
