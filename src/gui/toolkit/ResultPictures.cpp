/*
 * Turns a window's pictures into PNG or SVG files. PictureBytes renders one picture in memory,
 * WritePictures puts a list of them into a folder, and SavePicturesAs wraps that in a folder
 * prompt and a closing message. The menu and button helpers both end in SavePicturesAs and ask for
 * the picture list at the moment of the click. A picture's paint function serves both formats,
 * drawing into the same rectangle each time.
 */
#include "gui/toolkit/ResultPictures.h"

#include "core/toolkit/OutputFile.h"
#include "gui/toolkit/FileDialogs.h"
#include "gui/toolkit/LocalText.h"
#include "gui/toolkit/UserDialogs.h"

#include <QBoxLayout>
#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QSvgGenerator>

namespace tessaly::gui {

// The result serves as the file extension, without the dot.
const char* PictureExtension(PictureFormat format) {
  return format == PictureFormat::Png ? "png" : "svg";
}

QByteArray PictureBytes(const ResultPicture& picture, PictureFormat format) {
  // The target starts at the origin and has the picture's pixel size: a 640 by 480 picture is
  // painted into (0, 0, 640, 480).
  const QRectF target(QPointF(0, 0), QSizeF(picture.size));
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  if (format == PictureFormat::Png) {
    QImage image(picture.size, QImage::Format_RGB32);
    // A new QImage holds undefined pixels, so the background must be filled before painting.
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    picture.paint(painter, target);
    // Painting has to be finished before the image is encoded.
    painter.end();
    if (!image.save(&buffer, "PNG"))
      return QByteArray();
    return bytes;
  }
  QSvgGenerator svg;
  svg.setOutputDevice(&buffer);
  svg.setSize(picture.size);
  // A view box equal to the size makes one drawing unit one pixel, so paint can use the same
  // coordinates as for the PNG.
  svg.setViewBox(target);
  // Text keeps the size it has in the PNG.
  svg.setResolution(QImage(1, 1, QImage::Format_RGB32).logicalDpiX());
  svg.setTitle(QString::fromStdString(picture.name));
  QPainter painter;
  if (!painter.begin(&svg))
    return QByteArray();
  painter.setRenderHint(QPainter::Antialiasing);
  picture.paint(painter, target);
  // Ending the painter completes the SVG document in the buffer; the bytes are not whole before
  // that.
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
    // Empty bytes skip the write, so a picture that failed to encode leaves an older file of that
    // name as it was.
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

void SavePicturesAs(QWidget* parent, const std::vector<ResultPicture>& pictures,
                    PictureFormat format) {
  const QString folder = Dialogs().ChooseDirectory(
      parent, QStringLiteral("Select a folder for the pictures."), QDir::currentPath());
  if (folder.isEmpty())
    return;
  BoxMessages messages(parent);
  const auto written = WritePictures(pictures, ToPath(folder), format, messages);
  // Nothing was written, either because the list was empty or because each failure has already
  // been reported.
  if (written.empty())
    return;
  QStringList names;
  for (const auto& path : written)
    names << FromLocal(path.filename().string());
  // The two-argument form of arg substitutes both texts in one pass, so a folder name containing
  // "%2" is not expanded.
  Dialogs().Message(parent, QStringLiteral("Saved in %1:\n%2").arg(folder, names.join('\n')));
}

// `window` is also the context object of the connections, so they end when it is destroyed.
void AddSavePictureActions(QWidget* window, QMenu* menu, PictureList pictures, QAction*& png,
                           QAction*& svg) {
  menu->addSeparator();
  png = menu->addAction(QStringLiteral("&Pictures as PNG..."), window, [window, pictures] {
    SavePicturesAs(window, pictures(), PictureFormat::Png);
  });
  svg = menu->addAction(QStringLiteral("Pictures as S&VG..."), window, [window, pictures] {
    SavePicturesAs(window, pictures(), PictureFormat::Svg);
  });
}

// The buttons go behind whatever the row already holds, so the caller's order of adding fixes
// their place.
void AddSavePictureButtons(QWidget* window, QBoxLayout* row, PictureList pictures,
                           QPushButton*& png, QPushButton*& svg) {
  png = new QPushButton(QStringLiteral("Save pictures as P&NG..."), window);
  svg = new QPushButton(QStringLiteral("Save pictures as S&VG..."), window);
  row->addWidget(png);
  row->addWidget(svg);
  QObject::connect(png, &QPushButton::clicked, window,
                   [window, pictures] { SavePicturesAs(window, pictures(), PictureFormat::Png); });
  QObject::connect(svg, &QPushButton::clicked, window,
                   [window, pictures] { SavePicturesAs(window, pictures(), PictureFormat::Svg); });
}

} // namespace tessaly::gui
