#pragma once
// TBlankFrm: the plain white window the X versus Y plot is drawn on, with a menu that saves the
// plot as a PNG picture or an SVG drawing. It opens wholly on the screen, at a size whose
// labels have room.
#include "core/stats/XYPlot.h"

#include <QWidget>

class QAction;
class QMenuBar;

namespace tessaly::render {
struct ResultPicture;
}

namespace tessaly::gui {

class TBlankFrm : public QWidget {
  Q_OBJECT
public:
  explicit TBlankFrm(QWidget* parent = nullptr);
  // The plot to draw (the window repaints it at its size).
  void SetPlot(const tessaly::XYPlotData& data, const tessaly::XYPlotSettings& settings);
  bool HasPlot() const { return hasPlot_; }
  // The plot's picture as drawn now, at the size of the white area.
  QImage Picture();
  // The plot as a picture to save, at the size of the white area.
  render::ResultPicture SavedPicture() const;
  // "Save as &PNG..." and "Save as &SVG...": asks for a file name, then writes it whole.
  bool SavePicture(bool svg);

  QMenuBar* MainMenu1;
  QAction* SavePng1;
  QAction* SaveSvg1;
  QWidget* Canvas; // the white area the plot is painted on

protected:
  void showEvent(QShowEvent* event) override;

private:
  std::vector<tessaly::PlotShape> Shapes(int width, int height) const;

  tessaly::XYPlotData data_;
  tessaly::XYPlotSettings settings_;
  bool hasPlot_ = false;
};

} // namespace tessaly::gui
