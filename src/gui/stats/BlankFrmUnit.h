#pragma once
// TBlankFrm: the plain white window the X versus Y plot is drawn on.
#include "core/stats/XYPlot.h"

#include <QWidget>

namespace tessaly::gui {

class TBlankFrm : public QWidget {
  Q_OBJECT
public:
  explicit TBlankFrm(QWidget* parent = nullptr);
  // The plot to draw (the window repaints it at its size).
  void SetPlot(const tessaly::XYPlotData& data, const tessaly::XYPlotSettings& settings);
  bool HasPlot() const { return hasPlot_; }
  // The window's picture as drawn now.
  QImage Picture();

protected:
  void paintEvent(QPaintEvent* event) override;

private:
  tessaly::XYPlotData data_;
  tessaly::XYPlotSettings settings_;
  bool hasPlot_ = false;
};

} // namespace tessaly::gui
