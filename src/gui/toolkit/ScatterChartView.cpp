/*
 * Holds a chart source and repaints the whole widget from it.
 */
#include "gui/toolkit/ScatterChartView.h"

#include <QPainter>

namespace tessaly::gui {

ScatterChartView::ScatterChartView(const QString& title, QWidget* parent) : QWidget(parent) {
  setMinimumSize(320, 240);
  // Qt no longer clears the background before a paint, so the painter has to cover the full
  // rectangle on each one.
  setAttribute(Qt::WA_OpaquePaintEvent);
  source_.title = title;
}

void ScatterChartView::SetSource(const render::ScatterChartSource& source) {
  source_ = source;
  update();
}

void ScatterChartView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  render::PaintScatterChart(painter, QRectF(rect()), source_);
}

} // namespace tessaly::gui
