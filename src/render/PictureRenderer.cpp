#include "render/PictureRenderer.h"

#include "render/BiogeographyPictures.h"
#include "render/DensityPictures.h"
#include "render/PictureEncoder.h"
#include "render/PlotPainter.h"
#include "render/RegressionPictures.h"
#include "render/SpatialPictures.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>

namespace tessaly::render {

namespace {

// The offscreen platform plugin, where Qt looks for platform plugins. Without it an
// application cannot be made (Qt would end the process), so its absence is told instead.
bool OffscreenPlatformInstalled() {
  for (const QString& folder : QCoreApplication::libraryPaths())
    if (QFileInfo::exists(folder + QStringLiteral("/platforms/libqoffscreen.so")))
      return true;
  return false;
}

// Runs `paint` with an application, as painting text needs: the caller's, or one on the
// offscreen platform made for the call, whatever QT_QPA_PLATFORM says (no display is used).
EncodedPictures Offscreen(const std::function<EncodedPictures()>& paint) {
  if (QCoreApplication::instance())
    return paint();
  if (!OffscreenPlatformInstalled())
    return {{}, "Qt's offscreen platform plugin (platforms/libqoffscreen.so) is not installed"};
  // Qt's own notes (no runtime directory and the like) are not messages of the program.
  const QtMessageHandler previous =
      qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
  int argc = 3;
  char name[] = "tessaly-cli", option[] = "-platform", platform[] = "offscreen";
  char* argv[] = {name, option, platform, nullptr};
  EncodedPictures result;
  {
    QGuiApplication application(argc, argv);
    result = paint();
  }
  qInstallMessageHandler(previous);
  return result;
}

std::string Bytes(const QByteArray& bytes) {
  return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

EncodedPictures Encode(const std::function<std::vector<ResultPicture>()>& make) {
  return Offscreen([&] {
    EncodedPictures encoded;
    for (const ResultPicture& picture : make())
      encoded.pictures.push_back(
          {picture.name + ".png", Bytes(PictureBytes(picture, PictureFormat::Png))});
    return encoded;
  });
}

EncodedPictures Biogeography(const tessaly::BiogeographyResults& results) {
  return Encode([&] { return BiogeographyPictures(results); });
}

EncodedPictures Spatial(const tessaly::SpatialResults& results) {
  return Encode([&] { return SpatialPictures(results); });
}

EncodedPictures Regression(const tessaly::RegressionResults& results) {
  return Encode([&] { return RegressionPictures(results); });
}

EncodedPictures Density(const tessaly::DensityResults& results) {
  return Encode([&] { return DensityPictures(results); });
}

EncodedPictures XYPlot(const std::vector<tessaly::PlotShape>& shapes, int width, int height) {
  return Offscreen([&] {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!RenderPlotImage(shapes, width, height).save(&buffer, "PNG"))
      bytes.clear();
    return EncodedPictures{{{"plot.png", Bytes(bytes)}}, {}};
  });
}

} // namespace

const PictureRenderer& BuiltInPictureRenderer() {
  static const PictureRenderer renderer{Biogeography, Spatial, Regression, Density, XYPlot};
  return renderer;
}

} // namespace tessaly::render
