/*
 * Draws an X versus Y plot on a white canvas and writes the same drawing to a picture file.
 * SetPlot stores the data and settings, and Shapes lays them out for whatever size is asked, so
 * the screen, Picture and SavedPicture share one layout. Until SetPlot is called the shape list is
 * empty and SavePicture returns without asking for a name.
 */
#include "gui/stats/BlankFrmUnit.h"

#include "core/toolkit/OutputFile.h"
#include "gui/toolkit/AnalysisWidgets.h"
#include "gui/toolkit/LocalText.h"
#include "gui/toolkit/UserDialogs.h"
#include "render/PictureEncoder.h"
#include "render/PlotPainter.h"

#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QScreen>
#include <QVBoxLayout>

namespace tessaly::gui {

namespace {

// Paints the owner's plot at the canvas's size.
class PlotCanvas : public QWidget {
public:
  // The function is called at each paint with the current size, so a resized window gets a new
  // layout and not a stretched one.
  PlotCanvas(std::function<std::vector<tessaly::PlotShape>(int, int)> shapes, QWidget* parent)
      : QWidget(parent), shapes_(std::move(shapes)) {
    // Without this a child widget would not fill its own background, and the white set below would
    // not show.
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    setPalette(palette);
  }

protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    render::PaintPlot(painter, shapes_(width(), height()));
  }

private:
  std::function<std::vector<tessaly::PlotShape>(int, int)> shapes_;
};

} // namespace

TBlankFrm::TBlankFrm(QWidget* parent) : QWidget(parent) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  MainMenu1 = new QMenuBar(this);
  layout->setMenuBar(MainMenu1);
  QMenu* save = MainMenu1->addMenu(QStringLiteral("&Save"));
  SavePng1 =
      save->addAction(QStringLiteral("Save as &PNG..."), this, [this] { SavePicture(false); });
  SaveSvg1 =
      save->addAction(QStringLiteral("Save as &SVG..."), this, [this] { SavePicture(true); });
  Canvas = new PlotCanvas([this](int width, int height) { return Shapes(width, height); }, this);
  layout->addWidget(Canvas, 1);
  // Room for the tick labels, the variable names and the r line below the axes.
  ResizeWithinScreen(this, 760, 560);
}

std::vector<tessaly::PlotShape> TBlankFrm::Shapes(int width, int height) const {
  if (!hasPlot_)
    return {};
  return XYPlotShapes(data_, settings_, tessaly::WindowLayout(width, height));
}

// Keeps copies, so the caller's data may change afterwards. update only schedules the repaint,
// which then finds all three members set.
void TBlankFrm::SetPlot(const tessaly::XYPlotData& data, const tessaly::XYPlotSettings& settings) {
  data_ = data;
  settings_ = settings;
  hasPlot_ = true;
  Canvas->update();
}

QImage TBlankFrm::Picture() {
  layout()->activate(); // the white area's size, shown yet or not
  return render::RenderPlotImage(Shapes(Canvas->width(), Canvas->height()), Canvas->width(),
                                 Canvas->height());
}

render::ResultPicture TBlankFrm::SavedPicture() const {
  layout()->activate();
  render::ResultPicture picture;
  picture.name = "xyplot";
  picture.size = Canvas->size();
  const std::vector<tessaly::PlotShape> shapes = Shapes(Canvas->width(), Canvas->height());
  // The shapes are captured by value, so the picture can be painted after the window has changed
  // or gone. The fill comes before the translate because target is in untranslated coordinates;
  // with target at (20, 30), a shape point (5, 5) then lands at (25, 35).
  picture.paint = [shapes](QPainter& painter, const QRectF& target) {
    painter.fillRect(target, Qt::white);
    painter.translate(target.topLeft());
    render::PaintPlot(painter, shapes);
  };
  return picture;
}

// True only when the file has been written; no plot, a cancelled dialog, a declined replacement
// and a failed write all give false.
bool TBlankFrm::SavePicture(bool svg) {
  if (!hasPlot_)
    return false;
  const render::PictureFormat format =
      svg ? render::PictureFormat::Svg : render::PictureFormat::Png;
  const QString extension = QString::fromLatin1(render::PictureExtension(format));
  FileDialogRequest request;
  request.title = QStringLiteral("Select a file name.");
  request.filter = svg ? QStringLiteral("SVG drawings (*.svg)|*.svg")
                       : QStringLiteral("PNG pictures (*.png)|*.png");
  request.proposedName = QStringLiteral("xyplot.") + extension;
  QString path = Dialogs().SaveFile(this, request);
  if (path.isEmpty())
    return false;
  // The dialog asked about the name as typed; a file under the longer name is asked about here.
  if (QFileInfo(path).suffix().isEmpty()) {
    // "plot1" becomes "plot1.png", while "plot.v2" already has the suffix "v2" and is kept as
    // typed.
    path += "." + extension;
    if (QFileInfo::exists(path) &&
        !Dialogs().Confirm(this, QFileInfo(path).fileName() + " already exists. Replace it?"))
      return false;
  }
  const QByteArray bytes = render::PictureBytes(SavedPicture(), format);
  // No bytes counts as a failure, so an empty file is not written. The size is passed because
  // encoded pictures can contain zero bytes, which would end a plain C string early.
  if (bytes.isEmpty() ||
      !tessaly::WriteFileAtomically(ToPath(path), std::string(bytes.constData(), bytes.size()))) {
    Dialogs().Error(this, "Error writing file " + path + ".");
    return false;
  }
  return true;
}

void TBlankFrm::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Wholly on the screen it opens on, title bar included.
  if (const QScreen* screen = this->screen()) {
    const QRect room = screen->availableGeometry();
    QRect frame = frameGeometry();
    if (!room.contains(frame)) {
      // Centring alone fails for a frame larger than the room: 760 high in a room of 700 from 0,
      // its top would be at -30. The two limits below bring it to 0, keeping the title bar in
      // reach.
      frame.moveCenter(room.center());
      frame.moveTop(std::max(frame.top(), room.top()));
      frame.moveLeft(std::max(frame.left(), room.left()));
      // For a window, move places the corner of the frame, not of the contents, which is why the
      // frame's rectangle was used throughout.
      move(frame.topLeft());
    }
  }
}

} // namespace tessaly::gui
