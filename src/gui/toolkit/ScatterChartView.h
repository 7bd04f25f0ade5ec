#pragma once
// A scatter chart on screen: painted by render::PaintScatterChart, the render the Save
// commands and the command line's --png export.
#include "render/ScatterPainter.h"

#include <QWidget>

namespace tessaly::gui {

class ScatterChartView : public QWidget {
  Q_OBJECT
public:
  explicit ScatterChartView(const QString& title, QWidget* parent = nullptr);
  // The source's points must outlive the view's next paint (the results window's own).
  void SetSource(const render::ScatterChartSource& source);
  const render::ScatterChartSource& Source() const { return source_; }

protected:
  void paintEvent(QPaintEvent* event) override;

private:
  render::ScatterChartSource source_;
};

} // namespace tessaly::gui
