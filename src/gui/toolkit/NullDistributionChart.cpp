/*
 * Paints a stored copy of the distribution, which SetData replaces before asking for a repaint.
 */
#include "gui/toolkit/NullDistributionChart.h"

#include <QPainter>

namespace tessaly::gui {

NullDistributionChart::NullDistributionChart(const QString& statistic, QWidget* parent)
    : QWidget(parent) {
  setMinimumSize(320, 240);
  setAttribute(Qt::WA_OpaquePaintEvent);
  data_.statistic = statistic;
}

void NullDistributionChart::SetData(const render::NullDistribution& data) {
  // Replaces the statistic's name from the constructor too, so `data` has to carry it.
  data_ = data;
  update();
}

void NullDistributionChart::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  render::PaintNullDistribution(painter, QRectF(rect()), data_);
}

} // namespace tessaly::gui
