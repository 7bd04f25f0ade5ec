/*
 * Keeps its own copy of the running figures and paints from that alone; SetData swaps the copy and
 * asks for a repaint.
 */
#include "gui/toolkit/ConvergenceChart.h"

#include <QPainter>
#include <QSplitter>

namespace tessaly::gui {

ConvergenceChart::ConvergenceChart(const QString& statistic, QWidget* parent) : QWidget(parent) {
  setMinimumSize(320, 280);
  // Qt no longer clears the background first, so PaintConvergence has to cover the whole
  // rectangle.
  setAttribute(Qt::WA_OpaquePaintEvent);
  data_.statistic = statistic;
}

void ConvergenceChart::SetData(const render::Convergence& data) {
  data_ = data;
  update();
}

void ConvergenceChart::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  render::PaintConvergence(painter, QRectF(rect()), data_);
}

QWidget* StatisticCharts(QWidget* distribution, ConvergenceChart* convergence) {
  auto* charts = new QSplitter(Qt::Vertical);
  charts->addWidget(distribution);
  charts->addWidget(convergence);
  charts->setChildrenCollapsible(false);
  // QSplitter scales these to the real height, so they count as shares: 42.5% above, 57.5% below.
  charts->setSizes({850, 1150});
  return charts;
}

} // namespace tessaly::gui
