#include "gui/stats/BlankFrmUnit.h"

#include "render/PlotPainter.h"

namespace tessaly::gui {

TBlankFrm::TBlankFrm(QWidget* parent) : QWidget(parent) {
  resize(544, 375);
  setAutoFillBackground(true);
  QPalette palette = this->palette();
  palette.setColor(QPalette::Window, Qt::white);
  setPalette(palette);
}

void TBlankFrm::SetPlot(const tessaly::XYPlotData& data, const tessaly::XYPlotSettings& settings) {
  data_ = data;
  settings_ = settings;
  hasPlot_ = true;
  update();
}

QImage TBlankFrm::Picture() {
  return render::RenderPlotImage(
      hasPlot_ ? XYPlotShapes(data_, settings_, tessaly::WindowLayout(width(), height()))
               : std::vector<tessaly::PlotShape>{},
      width(), height());
}

void TBlankFrm::paintEvent(QPaintEvent*) {
  if (!hasPlot_)
    return;
  QPainter painter(this);
  render::PaintPlot(painter,
                    XYPlotShapes(data_, settings_, tessaly::WindowLayout(width(), height())));
}

} // namespace tessaly::gui
